// Draws the pictures of the sample medium: the wizard's page images, icons
// and their shape masks, the banners of the progress window and the
// release-notes dialog, and the billboards. Everything is plain shapes in
// our own colours, written as BMP files below the given medium folder.
// Usage: makeimages MEDIUM_DIR
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QString>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace
{
// The medium folder taken from the command line; main sets it before any Save, and every relative
// path is joined onto it.
QString gRoot;

// Creates any missing folders of the target path before writing, because QImage::save does not
// create them. A failed write is reported on stderr and returns false, which main folds into its
// exit code.
bool Save(const QImage& image, const QString& strRelative)
{
    const QString strPath = gRoot + "/" + strRelative;
    QDir().mkpath(QFileInfo(strPath).path());
    if (!image.save(strPath, "BMP"))
    {
        std::fprintf(stderr, "makeimages: cannot write %s\n", qPrintable(strPath));
        return false;
    }
    return true;
}

// A 32-bit RGB image with no alpha, filled with a vertical gradient from top at row 0 to bottom at
// row h. Translucent shapes painted on it later blend into the gradient.
QImage Canvas(int w, int h, const QColor& top, const QColor& bottom)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, h);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(image.rect(), gradient);
    return image;
}

// A 1-bit mask: the shape drawn by draw is opaque, the rest transparent.
QImage Mask(int w, int h, const std::function<void(QPainter&)>& draw)
{
    // White stays transparent and black marks the shape. The painter lives in its own scope so
    // that it has finished with the image before the conversion.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        draw(painter);
    }
    // Threshold dithering turns each anti-aliased edge pixel fully black or fully white instead of
    // into a dot pattern.
    return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

// The suite's sign: three stacked leaves in a circle.
void DrawSign(QPainter& painter, const QRect& rect, const QColor& colour)
{
    // These settings stay on the caller's painter after return. Banner relies on the NoPen left
    // here for its bars, and PageImage's stripe pen is replaced by it.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(rect);
    painter.setBrush(Qt::white);
    const int w = rect.width(), h = rect.height();
    for (int i = 0; i < 3; ++i)
    {
        // Each leaf is half the circle wide and centred. Leaves are 0.18 of the height tall, with
        // tops at 0.18, 0.40 and 0.62, so the last ends at 0.80. For a 32-pixel sign each leaf is
        // 16 by about 5.8 pixels.
        const QRectF leaf(rect.x() + w * 0.25, rect.y() + h * (0.18 + 0.22 * i), w * 0.5, h * 0.18);
        painter.drawEllipse(leaf);
    }
}

// The callback paints with the given colour as brush on a white square. The mask is always the
// inscribed circle of nSize, whatever shape was drawn. The mask file is skipped when the picture
// cannot be written, because && stops there.
bool Icon(const QString& strName, const QColor& colour, int nSize, const std::function<void(QPainter&, int)>& draw)
{
    QImage image(nSize, nSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        draw(painter, nSize);
    }
    const QImage mask = Mask(nSize, nSize, [&](QPainter& painter) { painter.drawEllipse(0, 0, nSize, nSize); });
    return Save(image, "Setup/wizard/" + strName + ".bmp") && Save(mask, "Setup/wizard/" + strName + "_mask.bmp");
}

// The picture shown above a page: a strip across the wizard, low enough that
// the page under it keeps the height its widgets need.
bool PageImage(const QString& strName, const QColor& colour, int nStripes)
{
    // Each stripe is a 6-pixel translucent white line that runs from below the bottom edge to
    // above the top, so no line ends show. With three stripes the lines start at x 290, 314 and
    // 338.
    QImage image = Canvas(400, 40, colour.lighter(160), colour);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 6));
    for (int i = 0; i < nStripes; ++i)
        painter.drawLine(290 + i * 24, 46, 320 + i * 24, -6);
    // A 32-pixel sign at y 4 leaves a 4-pixel margin above and below in the 40-pixel strip.
    DrawSign(painter, QRect(6, 4, 32, 32), colour.darker(150));
    return Save(image, "Setup/wizard/" + strName + ".bmp");
}

bool Banner(const QString& strRelative, int w, int h, const QColor& colour)
{
    QImage image = Canvas(w, h, colour.lighter(170), colour);
    QPainter painter(&image);
    // The 40-pixel sign is centred vertically: y is 20 for an 80-pixel banner and 10 for a
    // 60-pixel one. The four bars sit at x 70, 88, 106 and 124 and span 30% to 70% of the height.
    DrawSign(painter, QRect(10, (h - 40) / 2, 40, 40), colour.darker(160));
    painter.setBrush(QColor(255, 255, 255, 120));
    for (int i = 0; i < 4; ++i)
        painter.drawRoundedRect(QRectF(70 + i * 18, h * 0.3, 10, h * 0.4), 3, 3);
    return Save(image, strRelative);
}

// The callback draws with a translucent white brush and no pen. The 48-pixel sign is painted
// afterwards in the bottom-right corner, 12 pixels from both edges, so it lies on top of the
// drawing.
bool Billboard(int nIndex, const QColor& colour, const std::function<void(QPainter&)>& draw)
{
    QImage image = Canvas(400, 200, colour.lighter(180), colour);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 200));
        draw(painter);
        DrawSign(painter, QRect(340, 140, 48, 48), colour.darker(160));
    }
    return Save(image, QString("Setup/billboards/billboard%1.bmp").arg(nIndex));
}
} // namespace

// Exits with 2 on a wrong argument count; otherwise 0 when every image was written and 1 when any
// was not. Each call is combined with &= rather than &&, so it still runs after an earlier failure
// and every image is attempted.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: makeimages MEDIUM_DIR\n");
        return 2;
    }
    gRoot = QString::fromLocal8Bit(argv[1]);
    const QColor teal(0, 110, 120), plum(110, 50, 110), amber(200, 120, 20), slate(60, 80, 110);

    bool bOk = true;
    bOk &= PageImage("side_welcome", teal, 3);
    bOk &= PageImage("side_license", slate, 2);
    bOk &= PageImage("side_setuptype", plum, 4);
    bOk &= PageImage("side_ready", amber, 1);

    // The lambda captures nothing, so it repeats the teal value literally. DrawSign replaces the
    // brush that Icon set from the colour argument.
    bOk &= Icon("tavik", teal, 32, [](QPainter& p, int n) { DrawSign(p, QRect(0, 0, n, n), QColor(0, 110, 120)); });
    // Setup types: one, three, two and a ring of dots.
    bOk &= Icon("onestep", plum, 32, [](QPainter& p, int n) { p.drawEllipse(QRect(n / 4, n / 4, n / 2, n / 2)); });
    // Three 5-by-16 bars at x 6, 14 and 22.
    bOk &= Icon("complete", plum, 32,
                [](QPainter& p, int)
                {
                    for (int i = 0; i < 3; ++i)
                        p.drawRect(6 + i * 8, 8, 5, 16);
                });
    bOk &= Icon("minimal", plum, 32, [](QPainter& p, int) { p.drawRect(10, 12, 12, 8); });
    bOk &= Icon("custom", plum, 32,
                [](QPainter& p, int)
                {
                    // Six dots at steps of about 60 degrees on a radius of 9 around the centre.
                    // The outer edge of a dot reaches 12 pixels out, inside the 16-pixel mask
                    // circle.
                    for (int i = 0; i < 6; ++i)
                        p.drawEllipse(QPointF(16 + 9 * qCos(i * 1.047), 16 + 9 * qSin(i * 1.047)), 3, 3);
                });
    // The disc is inset by 2 pixels. For n = 30 the white bar spans y 7 to 18 and the white dot
    // spans y 20 to 26.
    bOk &= Icon("help", slate, 30,
                [](QPainter& p, int n)
                {
                    p.drawEllipse(QRect(2, 2, n - 4, n - 4));
                    p.setBrush(Qt::white);
                    p.drawEllipse(QRect(n / 2 - 3, n - 10, 6, 6));
                    p.drawRect(n / 2 - 2, 7, 4, 11);
                });
    bOk &= Icon("relnote", slate, 30,
                [](QPainter& p, int n)
                {
                    p.drawRect(6, 3, n - 12, n - 6);
                    p.setBrush(Qt::white);
                    for (int i = 0; i < 4; ++i)
                        p.drawRect(9, 7 + i * 5, n - 18, 2);
                });

    bOk &= Banner("Setup/wizard/progressp.bmp", 400, 80, teal);
    bOk &= Banner("Setup/wizard/relnote2p.bmp", 380, 60, slate);

    // Five bars at a 22-pixel pitch, narrowing from 200 to 100 pixels.
    bOk &= Billboard(1, teal,
                     [](QPainter& p)
                     {
                         for (int i = 0; i < 5; ++i)
                             p.drawRect(30, 30 + i * 22, 200 - i * 25, 12);
                     });
    bOk &= Billboard(2, plum,
                     [](QPainter& p)
                     {
                         // A grid of 4 rows by 5 columns of 44-by-24 cells, covering x 30 to 274
                         // and y 30 to 144.
                         for (int r = 0; r < 4; ++r)
                             for (int c = 0; c < 5; ++c)
                                 p.drawRect(30 + c * 50, 30 + r * 30, 44, 24);
                     });
    bOk &= Billboard(3, amber,
                     [](QPainter& p)
                     {
                         QPolygon polygon;
                         polygon << QPoint(40, 160) << QPoint(110, 70) << QPoint(170, 120) << QPoint(250, 40)
                                 << QPoint(250, 160);
                         // drawPolygon closes the outline from the last point back to the first,
                         // along the baseline at y 160.
                         p.drawPolygon(polygon);
                     });
    return bOk ? 0 : 1;
}
