/*
 * Builds the release-notes dialog by hand at the size and position given. It holds the medium's
 * picture at its own size across the top, a title, a read-only text view and a Close button. load
 * fills the view through the shared line loader, and Close ends the dialog with result 1.
 */
#include "RelNotePage.h"

#include "MediumFile.h"
#include "PathUtil.h"
#include "SetupTypes.h"
#include "pageSupport.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace
{
constexpr LPCTSTR kCaption = "Tavik\xae Application Installer";
constexpr LPCTSTR kPictureFile = "Setup/wizard/relnote2p.bmp";
constexpr LPCTSTR kDefaultFile = "Setup/relnotes.txt";
} // namespace

CReleaseNote::CReleaseNote(int x, int y, int w, int h, QWidget* parent, const char* name) : QDialog(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(true);
    setWindowTitle(QString::fromLatin1(kCaption));

    m_pImage = new QLabel(this);
    m_pImage->setObjectName("Image");
    // A picture that cannot be read is null and 0 x 0, so the title then starts at y 10.
    const QPixmap picture = LoadMediumPixmap(QString::fromLatin1(kPictureFile));
    m_pImage->setGeometry(0, 0, picture.width(), picture.height());
    m_pImage->setMinimumSize(0, 0);
    m_pImage->setMaximumSize(32767, 32767);
    m_pImage->setFocusPolicy(Qt::NoFocus);
    m_pImage->setPixmap(picture);
    // Rows follow the picture: with a picture 60 pixels high and h 400, the title starts at 70 and
    // the view at 96 with height 264.
    int nTop = picture.height() + 10;

    m_pTitle = new QLabel(this);
    SETUP_ASSERT(m_pTitle, "RelNotePage");
    m_pTitle->setObjectName("title");
    QFont font(QStringLiteral("times"), 14, QFont::Normal, false);
    m_pTitle->setFont(font);
    m_pTitle->setText(QStringLiteral("Release Notes"));
    // A 14-point title is taller than 16 pixels in most fonts: the label takes
    // the height its text needs, within the 26 pixels above the text view.
    m_pTitle->setGeometry(10, nTop, w - 20, std::max(16, m_pTitle->sizeHint().height()));
    nTop += 26;

    PushButton_1 = new QPushButton(this);
    PushButton_1->setObjectName("PushButton_1");
    // The button ends 10 pixels from the right and bottom edges, 5 pixels under the view, which
    // stops 40 pixels above the bottom.
    PushButton_1->setGeometry(w - 85, h - 35, 75, 25);
    PushButton_1->setText(QStringLiteral("&Close"));
    PushButton_1->setDefault(true);
    connect(PushButton_1, &QPushButton::clicked, this, &CReleaseNote::onOK);

    Edit_1 = new QPlainTextEdit(this);
    Edit_1->setObjectName("Edit_1");
    Edit_1->setGeometry(10, nTop, w - 20, h - nTop - 40);
    Edit_1->setReadOnly(true);

    setFixedSize(w, h);
    move(x, y);
}

CReleaseNote::~CReleaseNote()
{
    delete m_pTitle;
    delete m_pImage;
    delete PushButton_1;
    delete Edit_1;
}

void CReleaseNote::load(const char* szFile)
{
    loadTextFileLines(Edit_1, szFile, "Loading Release Note file : ", kLineBufferSize);
}

void CReleaseNote::load()
{
    load(kDefaultFile);
}

void CReleaseNote::onOK()
{
    done(1);
}
