// Switches the numeric locale of the process to one that writes a decimal
// comma while the object lives, as a user's German or French desktop does.
// When no such locale is installed, one is built from the system's locale
// sources into a temporary folder, which goes when the process ends. IsSet()
// tells whether that worked.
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

private:
    std::string m_strSaved;
    bool m_bSet = false;
};

#endif
