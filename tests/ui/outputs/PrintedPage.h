#pragma once

// The printed page read back: the machine's poppler tools read a PDF as
// text, with each word's place, and the sheet is looked for on it.

#include "BoardFonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace ordavia::uitest {

#ifdef _WIN32
// Under wine the page is read by the Linux machine's poppler tools, which
// wine starts as it starts a Windows program, but as a program of the
// machine's: they take the machine's own names for files, which wine alone
// knows, and nothing on this side can wait for them to end. A shell script
// runs the tool and renames its output into place once it is whole.
// Nowhere but under wine are the tools there.
inline QString MachinePath(const QString& path)
{
    using UnixFileName = char* (*)(const wchar_t*);
    const auto unixFileName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unixFileName == nullptr || !QFileInfo::exists(path))
        return path;
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    char* machine = unixFileName(name.c_str());
    if (machine == nullptr)
        return path;
    const QString converted = QString::fromUtf8(machine);
    ::HeapFree(::GetProcessHeap(), 0, machine);
    return converted;
}

inline bool CanReadPages(const QString& tool)
{
    return QFileInfo::exists(tool);
}

inline QString ShellQuoted(QString word)
{
    return QLatin1Char('\'') + word.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

// A poppler tool's output for a PDF file; empty when it could not run.
inline QByteArray PopplerBytes(const QString& tool, const QStringList& arguments)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString machineFolder = MachinePath(folder.path());
    QString command = ShellQuoted(tool);
    for (const QString& argument : arguments)
        command += QLatin1Char(' ') + ShellQuoted(MachinePath(argument));
    const auto there = [&machineFolder](const char* name) {
        return ShellQuoted(machineFolder + QLatin1Char('/') + QLatin1String(name));
    };
    const QByteArray script =
        (command + QStringLiteral(" >") + there("partial") + QStringLiteral(" && mv ") + there("partial") +
         QLatin1Char(' ') + there("out") + QStringLiteral(" || : >") + there("failed") + QLatin1Char('\n'))
            .toUtf8();
    QFile scriptFile(folder.filePath(QStringLiteral("run.sh")));
    if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(script) != script.size())
        return {};
    scriptFile.close();
    std::wstring commandLine =
        (QStringLiteral("/bin/sh \"") + MachinePath(scriptFile.fileName()) + QLatin1Char('"')).toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &started))
        return {};
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    QFile output(folder.filePath(QStringLiteral("out")));
    const QString failed = folder.filePath(QStringLiteral("failed"));
    if (!QTest::qWaitFor([&] { return output.exists() || QFileInfo::exists(failed); }, 30000) ||
        !output.open(QIODevice::ReadOnly))
        return {};
    return output.readAll();
}
#else
inline bool CanReadPages(const QString& tool)
{
    return QFileInfo(tool).isExecutable();
}

// A poppler tool's output for a PDF file; empty when it could not run.
inline QByteArray PopplerBytes(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}
#endif

// The same, as text.
inline QString Poppler(const QString& tool, const QStringList& arguments)
{
    return QString::fromUtf8(PopplerBytes(tool, arguments));
}

inline QString PdfToText()
{
    return QStringLiteral(ORDAVIA_PDFTOTEXT);
}

struct Word {
    double top;
    QString text;
};

// Each word with the top of its box, in points from the top of the page.
inline QList<Word> Words(const QString& bboxHtml)
{
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<Word> words;
    for (const QRegularExpressionMatch& match : word.globalMatch(bboxHtml))
        words.append({match.captured(1).toDouble(), match.captured(2)});
    return words;
}

// The printed sheet's lines, as pdftotext gives them back without blanks.
inline QStringList SheetLinesOnPage()
{
    return {
        QStringLiteral("データ名：公平な判断"), QStringLiteral("ハンドル名：Tanuki"),
        QStringLiteral("あなたの点数は：85点"), QStringLiteral("あなたのレベルは：高等裁判所裁判官レベル"),
        QStringLiteral("パスワード：845U"),
    };
}

// The sheet of a result of 85 points at the level 高等裁判所裁判官 from
// the quiz 公平な判断, printed for Tanuki, on one page of the PDF: the
// lines one under the other in the sheet's order, the first at the top
// margin `margin` (in points), the empty third line a gap of two lines, in
// the board's Japanese typeface.
inline void ExpectSheetOnPage(const QString& pdf, double margin)
{
    // One page, the lines one under the other in the sheet's order; the
    // ideographic spaces come back as spaces of their own.
    const QString text = Poppler(PdfToText(), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                               QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
    QCOMPARE(text.count(QLatin1Char('\f')), 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.simplified().remove(QLatin1Char(' ')).remove(QChar(0x3000));
    lines.removeAll(QString());
    lines.removeAll(QStringLiteral("\f"));
    QCOMPARE(lines, SheetLinesOnPage());

    // The first line starts at the top margin, and the empty third line
    // leaves a gap of two lines.
    const QList<Word> words = Words(Poppler(PdfToText(), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    QVERIFY(!words.isEmpty());
    QVERIFY2(words.front().text.startsWith(QStringLiteral("データ名")), qPrintable(words.front().text));
    QList<double> tops;
    for (const Word& word : words) {
        if (tops.isEmpty() || word.top > tops.back() + 1)
            tops.append(word.top);
    }
    QCOMPARE(tops.size(), 5);
    QVERIFY2(tops[0] >= margin - 1 && tops[0] < margin + 12, qPrintable(QString::number(tops[0])));
    const double step = tops[1] - tops[0];
    QVERIFY(step > 10);
    QVERIFY2(qAbs((tops[2] - tops[1]) - 2 * step) < 1, "the empty line is missing");
    QVERIFY(qAbs((tops[3] - tops[2]) - step) < 1);
    QVERIFY(qAbs((tops[4] - tops[3]) - step) < 1);

    // In the board's Japanese typeface.
    const QString fonts = Poppler(QFileInfo(PdfToText()).dir().filePath(QStringLiteral("pdffonts")), {pdf});
    bool boardFamily = false;
    for (const QString& family : ui::BoardFamilies())
        boardFamily = boardFamily || fonts.contains(QString(family).remove(QLatin1Char(' ')));
    QVERIFY2(boardFamily, qPrintable(fonts));
}

// The same sheet read from the page's picture, for a PDF whose text keeps
// no characters (wine's PostScript printer driver embeds its fonts without
// them, so pdftotext reads nothing): five lines of ink at the top margin
// `margin` and the left one `left` (in points), one under the other, the
// empty third line a gap of two lines, each as long as its line in the
// printer's font `font`.
inline void ExpectSheetPictureOnPage(const QString& pdf, double margin, double left, const QFont& font)
{
    // Gray, a point two pixels.
    constexpr int PixelsAPoint = 2;
    const QByteArray picture = PopplerBytes(QFileInfo(PdfToText()).dir().filePath(QStringLiteral("pdftoppm")),
                                            {QStringLiteral("-gray"), QStringLiteral("-r"),
                                             QString::number(72 * PixelsAPoint), QStringLiteral("-singlefile"), pdf});
    // A PGM: "P5", width, height, the largest value, then a byte a pixel.
    const QList<QByteArray> header = picture.left(64).simplified().split(' ');
    QVERIFY2(header.size() >= 4 && header[0] == "P5", picture.left(16).constData());
    const int width = header[1].toInt();
    const int height = header[2].toInt();
    qsizetype start = 0;
    for (int field = 0; field < 4; ++field) {
        while (start < picture.size() && QChar(picture[start]).isSpace())
            ++start;
        while (start < picture.size() && !QChar(picture[start]).isSpace())
            ++start;
    }
    ++start;
    QCOMPARE(picture.size() - start, qsizetype{width} * height);
    const auto ink = [&](int x, int y) { return static_cast<unsigned char>(picture[start + y * width + x]) < 128; };

    // The rows of ink, and where each band of them starts and ends.
    struct Band {
        int top = 0;
        int bottom = 0;
        int left = 0;
        int right = 0;
    };
    QList<Band> bands;
    for (int y = 0; y < height; ++y) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < width; ++x) {
            if (ink(x, y)) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        if (first < 0)
            continue;
        if (bands.isEmpty() || y > bands.back().bottom + 1)
            bands.append({y, y, first, last});
        bands.back().bottom = y;
        bands.back().left = std::min(bands.back().left, first);
        bands.back().right = std::max(bands.back().right, last);
    }
    QCOMPARE(bands.size(), 5);
    const QStringList lines = SheetLinesOnPage();
    QImage points(1, 1, QImage::Format_Mono); // a pixel a point
    points.setDotsPerMeterX(qRound(72 / 0.0254));
    points.setDotsPerMeterY(qRound(72 / 0.0254));
    const QFontMetricsF metrics(font, &points);
    const double top = bands[0].top / double(PixelsAPoint);
    QVERIFY2(top >= margin - 1 && top < margin + 12, qPrintable(QString::number(top)));
    const double step = (bands[1].top - bands[0].top) / double(PixelsAPoint);
    QVERIFY(step > 10);
    QVERIFY2(qAbs((bands[2].top - bands[1].top) / double(PixelsAPoint) - 2 * step) < 3, "the empty line is missing");
    for (qsizetype line = 0; line < bands.size(); ++line) {
        const Band& band = bands[line];
        const double shownLeft = band.left / double(PixelsAPoint);
        const double shownWidth = (band.right + 1 - band.left) / double(PixelsAPoint);
        // The ideographic spaces after each label are the line's own too.
        const QString written = QString(lines[line]).replace(QStringLiteral("："), QStringLiteral("：\u3000"));
        const double wanted = metrics.horizontalAdvance(written);
        QVERIFY2(shownLeft >= left - 1 && shownLeft < left + 3, qPrintable(QString::number(shownLeft)));
        // Half a character: a line with one more or one less is told.
        QVERIFY2(qAbs(shownWidth - wanted) < font.pointSizeF() / 2,
                 qPrintable(lines[line] + QStringLiteral(": %1 points long, not %2").arg(shownWidth).arg(wanted)));
    }
}

} // namespace ordavia::uitest
