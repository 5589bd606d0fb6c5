// CReleaseNote: the modal dialog that shows the product's release notes
// (Setup/relnotes.txt of the medium) in a read-only text view under a
// picture and a title.
#ifndef RELNOTEPAGE_H
#define RELNOTEPAGE_H

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class CReleaseNote : public QDialog
{
    Q_OBJECT

public:
    // A modal dialog of fixed size w x h at the screen position (x, y).
    CReleaseNote(int x, int y, int w, int h, QWidget* parent = nullptr, const char* name = nullptr);
    ~CReleaseNote() override;

    QPushButton* PushButton_1 = nullptr;
    QPlainTextEdit* Edit_1 = nullptr;
    QLabel* m_pTitle = nullptr;
    QLabel* m_pImage = nullptr;

    // Lines longer than this are not read whole: the reading stops there.
    static constexpr int kLineBufferSize = 1023;

public slots:
    // Replaces the view's contents with the lines of the file.
    void load(const char* szFile);
    void load();
    void onOK();
};

#endif
