// QProgressPage: the window shown while packages are installed: a banner
// image, the title, the billboard area, a line of text, a progress bar and
// a Cancel button, centred on the screen at a fixed size. The bar only
// moves forward, and closing the window acts as Cancel.
#ifndef PROGRESSPAGE_H
#define PROGRESSPAGE_H

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class QProgressPage : public QWidget
{
    Q_OBJECT

public:
    explicit QProgressPage(QWidget* parent = nullptr, const char* name = nullptr);
    ~QProgressPage() override;

    void setPageSize(int px, int py);

    int totalSteps() const;
    int progress() const;
    void reset();
    bool wasCancelled() const { return m_bCancelled; }

    QSize sizeHint() const override;

public slots:
    void cancel();
    void setTotalSteps(int nTotal);
    void setProgress(int nValue);
    void setLabelText(const char* szText);
    void setCancelButtonText(const char* szText);
    void setImagePixmap(const char* szFile);
    void setLabelPixmap(const char* szFile);

signals:
    void cancelled();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;

public:
    QLabel* m_pLabel = nullptr;
    QLabel* m_pImage = nullptr;
    QLabel* m_pTitle = nullptr;
    QPushButton* m_pCancel = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pLabel1 = nullptr;
    bool m_bCancelled = false;
    int m_nPageWidth = 10;
    int m_nPageHeight = 10;

private:
    void LayoutPage();
};

#endif
