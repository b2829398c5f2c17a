#include "QtBoardMeasure.h"

#include "BoardFonts.h"
#include "BoardLayout.h"

#include <QGuiApplication>

namespace ordavia::dat {

namespace {

// The board was drawn for 96 DPI; a twip is then a fifteenth of a pixel.
constexpr double DesignDpi = 96;

// The tool's output is its own messages: the toolkit's notes about its
// surroundings (no runtime folder and the like) mean nothing to an author.
void IgnoreToolkitMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

QtBoardMeasure::QtBoardMeasure() : designDevice_(1, 1, QImage::Format_ARGB32)
{
    const int dotsPerMeter = qRound(DesignDpi / 0.0254);
    designDevice_.setDotsPerMeterX(dotsPerMeter);
    designDevice_.setDotsPerMeterY(dotsPerMeter);
}

QtBoardMeasure::~QtBoardMeasure() = default;

BoardShowing QtBoardMeasure::Show(BoardElement element, std::string_view utf8)
{
    if (application_ == nullptr && QGuiApplication::instance() == nullptr) {
        // A tool shows no window, whatever session it runs in. On Windows
        // the system's own platform makes none either, and measures with
        // the machine's fonts as the game's board draws them; the offscreen
        // one there sees only the fonts of a folder named to it.
#ifdef _WIN32
        qputenv("QT_QPA_PLATFORM", "windows");
#else
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        qInstallMessageHandler(IgnoreToolkitMessages);
        ui::PreferJapaneseFallbackFonts();
        static int argc = 1;
        static char name[] = "ordavia-dat";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const ui::PlacedText placed = ui::PlaceText(element, text, DesignDpi, DesignDpi, &designDevice_);
    return {ui::FontOf(element).pointSizeF(), placed.fitted.pointSize, placed.fitted.cut};
}

} // namespace ordavia::dat
