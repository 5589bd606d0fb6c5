// Switches the numeric locale of the process to one that writes a decimal
// comma while the object lives, as a user's German or French desktop does.
// When no such locale is installed, one is built from the system's locale
// sources into a temporary folder, which goes when the process ends. IsSet()
// tells whether that worked. Where it did not, the machine lacks such a
// locale only when none is installed and localedef or the de_DE locale
// sources are missing (MachineLacksIt()); a build that fails otherwise is a
// fault. Reason() says which.
#ifndef COMMALOCALE_H
#define COMMALOCALE_H

#include <string>

class CommaLocale
{
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool IsSet() const { return m_bSet; }
    bool MachineLacksIt() const;
    const std::string& Reason() const;

private:
    std::string m_strSaved;
    bool m_bSet = false;
};

// In a test: skips where the machine lacks a decimal-comma locale, and fails
// where one could not be set otherwise.
#define REQUIRE_COMMA_LOCALE(locale)                                                                                   \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(locale).IsSet() && (locale).MachineLacksIt())                                                            \
            GTEST_SKIP() << (locale).Reason();                                                                         \
        ASSERT_TRUE((locale).IsSet()) << (locale).Reason();                                                            \
    } while (false)

#endif
