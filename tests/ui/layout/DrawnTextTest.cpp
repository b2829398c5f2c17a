// On the platform that runs it, a board text is drawn in a window where and
// as large as the board's fit measured it, in one of the board's Japanese
// faces: what ordavia-dat check measures is what the player sees, on every
// system the game runs on.

#include "BoardFonts.h"
#include "BoardLayout.h"
#include "TextFit.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <QWidget>

using namespace ordavia;

namespace {

// One board element with its text, drawn as the board draws it.
class DrawnText : public QWidget {
public:
    DrawnText(BoardElement element, const QString& text) : element_(element)
    {
        placed_ = ui::PlaceText(element, text, logicalDpiX(), logicalDpiY(), this);
        resize(placed_.geometry.size());
    }

    const ui::PlacedText& Placed() const { return placed_; }
    QFont Font() const
    {
        QFont font = ui::FontOf(element_);
        font.setPointSizeF(placed_.fitted.pointSize);
        return font;
    }

    // Where the fitted lines stand in the widget.
    QRectF Block() const
    {
        const QRectF area = placed_.box.rect;
        const QSizeF size = placed_.fitted.size;
        qreal x = area.x();
        if (placed_.box.alignment & Qt::AlignRight)
            x = area.right() - size.width();
        else if (placed_.box.alignment & Qt::AlignHCenter)
            x = area.x() + (area.width() - size.width()) / 2;
        qreal y = area.y();
        if (placed_.box.alignment & Qt::AlignVCenter)
            y = area.y() + (area.height() - size.height()) / 2;
        else if (placed_.box.alignment & Qt::AlignBottom)
            y = area.bottom() - size.height();
        return {QPointF(x, y), size};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        ui::DrawFitted(painter, placed_.fitted, ui::FontOf(element_), placed_.box);
    }

private:
    BoardElement element_;
    ui::PlacedText placed_;
};

// The bounds of the dark pixels, in the image's own pixels.
QRect Ink(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

Q_DECLARE_METATYPE(ordavia::BoardElement)

class DrawnTextTest : public QObject {
    Q_OBJECT

private slots:
    void boardFaceIsInstalled()
    {
        const QString first = ui::InstalledBoardFamilies().front();
        QVERIFY2(QFontDatabase::hasFamily(first), qPrintable(QFontDatabase::families().join(QLatin1Char(','))));
    }

    void drawnAsMeasured_data()
    {
        QTest::addColumn<BoardElement>("element");
        QTest::addColumn<QString>("text");
        const QString question = QStringLiteral("次のうち、公平な判断と言えるのはどれか。三つの答から一つを選べ");
        QTest::newRow("question") << BoardElement::Question << question;
        QTest::newRow("question, shrunk") << BoardElement::Question << question.repeated(8);
        QTest::newRow("question, cut") << BoardElement::Question << question.repeated(40);
        QTest::newRow("level, bold") << BoardElement::Level << QStringLiteral("最高裁判所長官");
        QTest::newRow("comment, half-width kana")
            << BoardElement::Comment << QStringLiteral("ﾊﾝｶｸｶﾀｶﾅ ﾃﾞ ｶｲﾀ ｺﾒﾝﾄ、全角と半角");
    }

    void drawnAsMeasured()
    {
        QFETCH(BoardElement, element);
        QFETCH(QString, text);
        DrawnText window(element, text);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Every glyph is a real one of a board face, not the missing-glyph
        // box of some other face.
        const QStringList& families = ui::InstalledBoardFamilies();
        for (const QString& line : window.Placed().fitted.lines) {
            QTextLayout layout(line, window.Font(), &window);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            for (const QGlyphRun& run : layout.glyphRuns()) {
                const QString family = run.rawFont().familyName();
                QVERIFY2(families.contains(family, Qt::CaseInsensitive),
                         qPrintable(family + QLatin1String(": ") + line));
                QVERIFY2(!run.glyphIndexes().contains(0u), qPrintable(line));
            }
        }

        // The ink stays inside the block the fit measured, give or take a
        // pixel of edge smoothing, and fills most of it: drawn neither larger
        // nor smaller than measured.
        const QImage image = window.grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        const QRectF block = window.Block();
        const QRect measured(QPoint(qFloor(block.left() * ratio), qFloor(block.top() * ratio)),
                             QPoint(qCeil(block.right() * ratio) - 1, qCeil(block.bottom() * ratio) - 1));
        const QRect ink = Ink(image);
        const auto shown = [&] {
            return QStringLiteral("ink %1,%2 %3x%4 in %5,%6 %7x%8")
                .arg(ink.x())
                .arg(ink.y())
                .arg(ink.width())
                .arg(ink.height())
                .arg(measured.x())
                .arg(measured.y())
                .arg(measured.width())
                .arg(measured.height());
        };
        QVERIFY2(!ink.isEmpty(), "nothing drawn");
        const int margin = qCeil(2 * ratio);
        QVERIFY2(measured.adjusted(-margin, -margin, margin, margin).contains(ink), qPrintable(shown()));
        QVERIFY2(ink.width() >= 0.9 * measured.width(), qPrintable(shown()));
        QVERIFY2(ink.height() >= 0.7 * measured.height(), qPrintable(shown()));
    }
};

QTEST_MAIN(DrawnTextTest)

#include "DrawnTextTest.moc"
