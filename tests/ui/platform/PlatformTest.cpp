// The toolkit side of the platform: message and input boxes, the file
// dialog, the loaded windows and the settings store.

#include "UiTestSupport.h"

#include "HeldKeys.h"
#include "LoadedWindows.h"
#include "PlainText.h"
#include "ProgramStyle.h"
#include "QtDialogs.h"
#include "QtFileDialog.h"
#include "SampleFolder.h"
#include "SettingsStore.h"

#include <QAbstractProxyModel>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace ordavia;
using namespace ordavia::uitest;

Q_DECLARE_METATYPE(ordavia::MessageButtons)
Q_DECLARE_METATYPE(ordavia::MessageIcon)
Q_DECLARE_METATYPE(ordavia::MessageAnswer)

namespace {

#ifndef _WIN32
// For the settings file, which Windows keeps none of.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
#endif

enum class Reply { Yes, No, Ok, Close };

ScriptedProvider::Answer AnswerWith(Reply reply)
{
    switch (reply) {
    case Reply::Yes: return Press(QMessageBox::Yes);
    case Reply::No: return Press(QMessageBox::No);
    case Reply::Ok: return Press(QMessageBox::Ok);
    case Reply::Close: return Dismiss();
    }
    return Dismiss();
}

// A window whose close handler can refuse.
class Stubborn : public QWidget {
public:
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent* event) override { refuse ? event->ignore() : event->accept(); }
};

// A style that asks for pictures on dialog buttons, as some desktops' do; the
// offscreen platform's asks for none.
class ButtonsWithIcons : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// The pictures on every button of a dialog's button boxes.
int ButtonIcons(QDialog& dialog)
{
    int icons = 0;
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
        for (QAbstractButton* button : box->buttons())
            icons += button->icon().isNull() ? 0 : 1;
    return icons;
}

// Shows a message box, an input box and a file dialog; the pictures on their
// buttons, box by box.
QList<int> IconsOnDialogButtons()
{
    ScriptedProvider provider;
    QList<int> icons;
    const auto count = [&icons](QDialog& dialog) {
        if (qobject_cast<QFileDialog*>(&dialog) != nullptr)
            AnsweredInPlace(dialog);
        icons.append(ButtonIcons(dialog));
        dialog.reject();
        return static_cast<int>(QDialog::Rejected);
    };
    provider.answers = {count, count, count};
    ui::QtDialogs dialogs(provider);
    dialogs.MsgBox("本当に終了しますか？", MessageButtons::YesNo, MessageIcon::None, "終了");
    dialogs.InputBox("ハンドル名を入力して下さい", "ハンドル名の入力");
    ui::QtFileDialog files(provider, QDir::tempPath());
    files.ShowOpen();
    return icons;
}

// What a message box showed once it was up: its text's lines, whether the
// box kept them as they were given, and where the text stood in the box.
struct BoxSeen {
    QStringList lines;
    bool rebroken = false; // the toolkit broke the lines again
    int left = 0;          // the room left of the text
    int right = 0;         // and right of it
    int buttonsLeft = 0;   // where the row of buttons starts
    // The text makes the box's width, not its title: on a narrow screen a
    // box's lines are short, and the title bar may want more room.
    bool widthOfText = false;
    QFontMetricsF metrics{QFont()};
};

BoxSeen ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons = MessageButtons::OK)
{
    ScriptedProvider provider;
    BoxSeen seen;
    provider.answers.push_back([&seen](QDialog& dialog) {
        dialog.show();
        (void)dialog.grab();
        const auto* label = dialog.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        seen.lines = label->text().split(QLatin1Char('\n'));
        seen.rebroken = label->wordWrap();
        seen.metrics = QFontMetricsF(label->font());
        qreal widest = 0;
        for (const QString& line : seen.lines)
            widest = std::max(widest, seen.metrics.horizontalAdvance(line));
        seen.left = label->geometry().left();
        seen.buttonsLeft = dialog.findChild<QDialogButtonBox*>()->geometry().left();
        seen.right = dialog.width() - label->geometry().left() - static_cast<int>(std::ceil(widest));
        seen.widthOfText = label->width() <= std::ceil(widest) + 1;
        dialog.hide();
        return static_cast<int>(QDialog::Accepted);
    });
    ui::QtDialogs dialogs(provider);
    dialogs.MsgBox(text, buttons, icon);
    return seen;
}

bool IsKana(QChar c)
{
    return c.unicode() >= 0x3041 && c.unicode() <= 0x309F;
}

// A break between these two lines falls inside a word: before the kana
// that end one, inside a run of katakana, inside a compound of the
// messages, or before a mark that may not start a line.
bool InsideAWord(const QString& before, const QString& after)
{
    const QChar last = before.back();
    const QChar next = after.front();
    const bool kanaEnding =
        IsKana(next) && (IsKana(last) || last.script() == QChar::Script_Han || last.script() == QChar::Script_Katakana);
    const bool katakanaWord = last.script() == QChar::Script_Katakana && next.script() == QChar::Script_Katakana;
    bool compound = false;
    for (const char* word : {"読み込", "書き込", "書き表", "し直", "受け付"})
        for (qsizetype cut = 1; cut < QString::fromUtf8(word).size(); ++cut)
            compound = compound || (before.endsWith(QString::fromUtf8(word).left(cut)) &&
                                    after.startsWith(QString::fromUtf8(word).mid(cut)));
    return kanaEnding || katakanaWord || compound || QStringLiteral("、。」）ー").contains(next);
}

} // namespace

Q_DECLARE_METATYPE(Reply)

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }

    void messageBox_data()
    {
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QMessageBox::Icon>("shownIcon");
        QTest::addColumn<QStringList>("shownButtons");

        const QStringList yesNo{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")};
        const QStringList ok{QStringLiteral("OK")};
        QTest::newRow("OK with the information icon and a caption")
            << MessageButtons::OK << MessageIcon::Information << QStringLiteral("見出し") << Reply::Ok
            << MessageAnswer::OK << QStringLiteral("見出し") << QMessageBox::Information << ok;
        QTest::newRow("OK, no caption: the application title")
            << MessageButtons::OK << MessageIcon::None << QString() << Reply::Close << MessageAnswer::OK
            << QStringLiteral("ordavia") << QMessageBox::NoIcon << ok;
        QTest::newRow("warning") << MessageButtons::OK << MessageIcon::Warning << QString() << Reply::Ok
                                 << MessageAnswer::OK << QStringLiteral("ordavia") << QMessageBox::Warning << ok;
        QTest::newRow("Yes") << MessageButtons::YesNo << MessageIcon::None << QStringLiteral("問い") << Reply::Yes
                             << MessageAnswer::Yes << QStringLiteral("問い") << QMessageBox::NoIcon << yesNo;
        QTest::newRow("No") << MessageButtons::YesNo << MessageIcon::Information << QString() << Reply::No
                            << MessageAnswer::No << QStringLiteral("ordavia") << QMessageBox::Information << yesNo;
        QTest::newRow("closed counts as No")
            << MessageButtons::YesNo << MessageIcon::None << QString() << Reply::Close << MessageAnswer::No
            << QStringLiteral("ordavia") << QMessageBox::NoIcon << yesNo;
    }

    void messageBox()
    {
        QFETCH(MessageButtons, buttons);
        QFETCH(MessageIcon, icon);
        QFETCH(QString, caption);
        QFETCH(Reply, reply);
        QFETCH(MessageAnswer, answer);
        QFETCH(QString, title);
        QFETCH(QMessageBox::Icon, shownIcon);
        QFETCH(QStringList, shownButtons);

        ScriptedProvider provider;
        ui::QtDialogs dialogs(provider);
        provider.answers.push_back(AnswerWith(reply));
        const std::string text = "一行目\n<b>二行目</b>";
        QCOMPARE(dialogs.MsgBox(text, buttons, icon, caption.toStdString()), answer);

        QCOMPARE(provider.shown.size(), std::size_t{1});
        const ShownDialog& shown = provider.shown.front();
        QCOMPARE(shown.kind, QStringLiteral("message"));
        QCOMPARE(shown.text, Q(text)); // plain text: the markup shows as typed
        QCOMPARE(shown.title, title);
        QCOMPARE(shown.accessibleName, title);
        QCOMPARE(shown.icon, shownIcon);
        QCOMPARE(shown.buttons, shownButtons);
        QCOMPARE(shown.defaultButton, shownButtons.front());
        QCOMPARE(shown.escapeButton, shownButtons.back());
    }

    void boxLinesBreakWhereAReaderBreaksThem_data()
    {
        QTest::addColumn<QString>("text");
        const QString path = QStringLiteral("/home/player/クイズ/公平な判断.dat");
        QTest::newRow("the question file in play")
            << QStringLiteral("結果を保存できませんでした。\nファイル：%1\n原因：出題中の問題ファイルです。問題ファイル"
                              "は上書きできないので、別のファイル名を選んで下さい。")
                   .arg(path);
        QTest::newRow("a file another program holds")
            << QStringLiteral(
                   "結果を保存できませんでした。\nファイル：%1\n原因：ほかに起動しているオルダヴィアなど、"
                   "別のプログラムが開いているファイルです。上書きできないので、別のファイル名を選んで下さい。")
                   .arg(path);
        QTest::newRow("nothing of the kind there")
            << QStringLiteral("印刷プレビューを表示できませんでした。\n原因：既定のプリンターがありません。プリンターを"
                              "設定してから、もう一度印刷して下さい。ほかに方法はありません。");
        QTest::newRow("a source")
            << QStringLiteral("問題ファイル「%1」を読み込めませんでした。\nこのファイルは、UTF-8で書いた"
                              "クイズのソースのようです。ゲームが読むのは、ソースから作った問題ファイル（.dat）"
                              "です。問題ファイルは「ordavia-dat make ソース -o 問題.dat」で作るか、問題エディタ"
                              "（ordavia-editor）でソースを開いて保存すると作れます。")
                   .arg(path);
        QTest::newRow("a name without a place to break")
            << QStringLiteral("「/tmp/%1.txt」は、結果を保存したファイルではありません。")
                   .arg(QString(80, QLatin1Char('x')));
        QTest::newRow("the tamper message")
            << QStringLiteral("データが改造されている恐れがあります。正常なデータを使用して下さい。");
    }

    // A box breaks its lines between phrases, never inside a word or before
    // a mark that may not start a line, the lines of a paragraph about as
    // long as each other, and the toolkit keeps them so.
    void boxLinesBreakWhereAReaderBreaksThem()
    {
        QFETCH(QString, text);
        const BoxSeen seen = ShowMessage(text.toStdString(), MessageIcon::Warning);
        QVERIFY(!seen.rebroken);
        QCOMPARE(seen.lines.join(QString()).remove(QLatin1Char(' ')),
                 QString(text).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')));
        const QStringList paragraphs = text.split(QLatin1Char('\n'));
        QVERIFY(seen.lines.size() > paragraphs.size() || text.size() < 40);
        qreal widest = 0;
        for (const QString& line : seen.lines)
            widest = std::max(widest, seen.metrics.horizontalAdvance(line));
        int at = 0;
        for (const QString& paragraph : paragraphs) {
            QString rest = QString(paragraph).remove(QLatin1Char(' '));
            QStringList lines;
            while (!rest.isEmpty()) {
                const QString line = QString(seen.lines.at(at++)).remove(QLatin1Char(' '));
                QVERIFY(rest.startsWith(line));
                rest.remove(0, line.size());
                lines.append(line);
            }
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QString& before = lines[i - 1];
                const QString& after = lines[i];
                QVERIFY2(!InsideAWord(before, after), qPrintable(before + QStringLiteral(" / ") + after));
            }
            // No lone fragment: the last line holds a third of the widest.
            if (lines.size() > 1)
                QVERIFY2(seen.metrics.horizontalAdvance(lines.back()) * 3 >= widest, qPrintable(lines.back()));
        }
    }

    // Without an icon, the text starts where the buttons do, and a text
    // that makes the box's width stands as far from its left edge as its
    // longest line from the right one.
    void boxWithoutIconHasEvenMargins()
    {
        const std::string text =
            "結果を出さなければ保存できません。もう少し長い文にして、箱の幅を文が決めるようにします。";
        const BoxSeen plain = ShowMessage(text, MessageIcon::None);
        if (plain.widthOfText)
            QVERIFY(std::abs(plain.left - plain.right) <= 1);
        else
            QVERIFY(plain.right > plain.left); // the title's room stands right of the text
        QCOMPARE(plain.left, plain.buttonsLeft);
        const BoxSeen question = ShowMessage("本当に終了しますか？", MessageIcon::None, MessageButtons::YesNo);
        QCOMPARE(question.left, question.buttonsLeft);
        const BoxSeen warned = ShowMessage(text, MessageIcon::Warning);
        QVERIFY(warned.left > warned.buttonsLeft); // the icon stands left of the text
    }

    void inputBox_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::newRow("typed") << QStringLiteral("名前の入力") << true << QStringLiteral("ｶﾀｶﾅ名")
                               << QStringLiteral("名前の入力");
        QTest::newRow("nothing typed is not a cancel")
            << QStringLiteral("名前") << true << QString() << QStringLiteral("名前");
        QTest::newRow("cancel") << QString() << false << QStringLiteral("捨てられる") << QStringLiteral("ordavia");
    }

    void inputBox()
    {
        QFETCH(QString, caption);
        QFETCH(bool, accept);
        QFETCH(QString, typed);
        QFETCH(QString, title);

        ScriptedProvider provider;
        ui::QtDialogs dialogs(provider);
        QStringList buttonTexts;
        provider.answers.push_back([&](QDialog& dialog) {
            if (auto* box = dialog.findChild<QDialogButtonBox*>())
                for (QAbstractButton* button : box->buttons())
                    buttonTexts.append(button->text());
            auto& input = static_cast<QInputDialog&>(dialog);
            input.setTextValue(typed);
            return accept ? Type(typed)(dialog) : Dismiss()(dialog);
        });
        const std::optional<std::string> result = dialogs.InputBox("お名前は？", caption.toStdString());

        QCOMPARE(result.has_value(), accept);
        if (accept)
            QCOMPARE(Q(*result), typed);
        const ShownDialog& shown = provider.shown.front();
        QCOMPARE(shown.kind, QStringLiteral("input"));
        QCOMPARE(shown.text, QStringLiteral("お名前は？"));
        QCOMPARE(shown.title, title);
        QCOMPARE(shown.accessibleName, title);
        buttonTexts.sort();
        QCOMPARE(buttonTexts, (QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")}));
    }

    // Dialog buttons carry their text only, as the desktop's own boxes do.
    void dialogButtonsAreText()
    {
        ui::UseProgramStyle(new ButtonsWithIcons(QStyleFactory::create(QStringLiteral("Fusion"))));
        const QList<int> plain = IconsOnDialogButtons();
        QApplication::setStyle(new ButtonsWithIcons(QStyleFactory::create(QStringLiteral("Fusion"))));
        const QList<int> pictured = IconsOnDialogButtons();
        ui::UseProgramStyle();
        QCOMPARE(plain, (QList<int>{0, 0, 0}));
        // The style above does put pictures on them.
        QVERIFY(pictured[0] > 0 && pictured[1] > 0 && pictured[2] > 0);
    }

    // The pictures a menu bar takes from the style when it is made, read
    // only once drawn, are the style's own; one kept past its style draws
    // nothing.
    void styleOverflowPicturesAreTheStyles_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("horizontal") << int(QStyle::SP_ToolBarHorizontalExtensionButton);
        QTest::newRow("vertical") << int(QStyle::SP_ToolBarVerticalExtensionButton);
    }

    void styleOverflowPicturesAreTheStyles()
    {
        QFETCH(int, which);
        const auto pixmap = static_cast<QStyle::StandardPixmap>(which);
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        ui::UseProgramStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        const QIcon deferred = QApplication::style()->standardIcon(pixmap);
        const QIcon own = fusion->standardIcon(pixmap);
        QVERIFY(!own.isNull());
        QCOMPARE(deferred.isNull(), own.isNull());
        QCOMPARE(deferred.availableSizes(), own.availableSizes());
        for (int size : {8, 16, 24, 32})
            QCOMPARE(deferred.pixmap(QSize(size, size)).toImage(), own.pixmap(QSize(size, size)).toImage());

        const QIcon unread = QApplication::style()->standardIcon(pixmap);
        ui::UseProgramStyle();
        QVERIFY(unread.pixmap(QSize(16, 16)).isNull());
    }

    // Sizes, types and dates in Japanese, each in a column wide enough.
    void fileDialogColumnsInJapanese()
    {
        if (ui::SystemFileDialog())
            QSKIP("Windows shows the system's own dialog, whose columns are the system's");
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("問題集")));
        QFile quiz(QDir(folder.path()).filePath(QStringLiteral("クイズ.dat")));
        QVERIFY(quiz.open(QIODevice::WriteOnly));
        quiz.write(QByteArray(1469, 'x'));
        quiz.close();

        ScriptedProvider provider;
        QStringList folderRow;
        QStringList fileRow;
        QList<QHeaderView::ResizeMode> modes;
        QSize size;
        bool listed = false;
        provider.answers.push_back([&](QDialog& dialog) {
            auto& files = static_cast<QFileDialog&>(dialog);
            QAbstractItemModel* shown = files.proxyModel();
            auto* model = qobject_cast<QFileSystemModel*>(files.proxyModel()->sourceModel());
            const QModelIndex root = files.proxyModel()->mapFromSource(model->index(folder.path()));
            listed = QTest::qWaitFor([&] { return shown->rowCount(root) == 2; });
            for (int row = 0; row < shown->rowCount(root); ++row) {
                QStringList columns;
                for (int column = 0; column < 4; ++column)
                    columns.append(shown->index(row, column, root).data().toString());
                (columns[0] == QStringLiteral("問題集") ? folderRow : fileRow) = columns;
            }
            QHeaderView* header = files.findChild<QTreeView*>(QStringLiteral("treeView"))->header();
            for (int column = 0; column < 4; ++column)
                modes.append(header->sectionResizeMode(column));
            size = dialog.size();
            dialog.reject();
            return static_cast<int>(QDialog::Rejected);
        });
        ui::QtFileDialog dialog(provider, folder.path());
        dialog.ShowOpen();

        QVERIFY(listed);
        const QDateTime modified = QFileInfo(quiz).lastModified();
        // The type's words come from the machine's file types, but they are
        // Japanese words.
        const QString type = fileRow.value(2);
        QVERIFY2(std::any_of(type.begin(), type.end(), [](QChar c) { return c.unicode() >= 0x3040; }),
                 qPrintable(type));
        fileRow.removeAt(2);
        QCOMPARE(fileRow, (QStringList{QStringLiteral("クイズ.dat"), QStringLiteral("1.4 KB"),
                                       QLocale().toString(modified, QLocale::ShortFormat)}));
        QCOMPARE(folderRow.value(1), QString());
        QCOMPARE(folderRow.value(2), QStringLiteral("フォルダ"));
        QCOMPARE(modes, (QList<QHeaderView::ResizeMode>{QHeaderView::Stretch, QHeaderView::ResizeToContents,
                                                        QHeaderView::ResizeToContents, QHeaderView::ResizeToContents}));
        QVERIFY(size.width() >= 720);
    }

    void aHeldKeyStaysOutOfTheBoxItOpened_data() { AddHeldKeyRows(true); }

    // A key held down since before a box opened reaches the box neither by
    // its repeats nor by its release; a press of it after the release does,
    // and so does the player's own typing, repeats and all.
    void aHeldKeyStaysOutOfTheBoxItOpened()
    {
        QFETCH(QList<KeyStroke>, strokes);
        QFETCH(int, presses);
        ui::ModalDialogProvider provider;
        QInputDialog dialog;
        QString typed;
        // The first press opens the box.
        QWidget opener;
        SendStrokes(opener, Qt::Key_3, QStringLiteral("3"), strokes.mid(0, 1));
        QTimer::singleShot(0, &dialog, [&] {
            QLineEdit* edit = dialog.findChild<QLineEdit*>();
            SendStrokes(*edit, Qt::Key_3, QStringLiteral("3"), strokes.mid(1));
            SendStrokes(*edit, Qt::Key_A, QStringLiteral("a"),
                        {{QEvent::KeyPress, 3000}, {QEvent::KeyPress, 3500, true}, {QEvent::KeyRelease, 3510}});
            typed = dialog.textValue();
            dialog.reject();
        });
        provider.Run(dialog);
        QCOMPARE(typed, QStringLiteral("3").repeated(presses - 1) + QStringLiteral("aa"));
    }

    // A name in a window title: the toolkit's mark stays a name's text, and
    // a control character cannot break the title or retitle a terminal.
    void titlePartShowsANameAsItStands_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("公平な判断.dat") << QStringLiteral("公平な判断.dat");
        QTest::newRow("the modified mark") << QStringLiteral("a[*]b.dat") << QStringLiteral("a[*][*]b.dat");
        QTest::newRow("a line feed") << QStringLiteral("a\nb.dat") << QStringLiteral("a\\x0Ab.dat");
        QTest::newRow("a terminal's title sequence")
            << QStringLiteral("a\x1B]0;x\x07.dat") << QStringLiteral("a\\x1B]0;x\\x07.dat");
    }

    void titlePartShowsANameAsItStands()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(ui::TitlePart(name), shown);
    }

    void nameFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("label that shows its pattern")
            << QStringLiteral("データファイル (*.dat)|*.dat") << QStringList{QStringLiteral("データファイル (*.dat)")};
        QTest::newRow("bare label") << QStringLiteral("テキスト|*.txt")
                                    << QStringList{QStringLiteral("テキスト (*.txt)")};
        QTest::newRow("two pairs, two patterns")
            << QStringLiteral("A|*.a|B|*.b;*.c")
            << QStringList{QStringLiteral("A (*.a)"), QStringLiteral("B (*.b *.c)")};
        QTest::newRow("label with semicolons")
            << QStringLiteral("B (*.b;*.c)|*.b;*.c") << QStringList{QStringLiteral("B (*.b *.c)")};
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("label without pattern") << QStringLiteral("ラベルだけ") << QStringList();
    }

    void nameFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(ui::NameFilters(filter.toStdString()), expected);
    }

    void openDialogStartsAtTheSamplesThenWhereTheLastQuizWas()
    {
        QTemporaryDir samples;
        QTemporaryDir elsewhere;
        ScriptedProvider provider;
        ui::QtFileDialog dialog(provider, samples.path());
        dialog.title = "開く";
        dialog.filter = "データファイル (*.dat)|*.dat";
        const QString chosen = QDir(elsewhere.path()).filePath(QStringLiteral("二問目.dat"));
        QFile(chosen).open(QIODevice::WriteOnly);

        auto first = std::make_shared<FileDialogView>();
        provider.answers.push_back(Choose(chosen, first));
        dialog.ShowOpen();
        QCOMPARE(Q(dialog.fileName), chosen);
        QCOMPARE(first->folder, QDir(samples.path()).absolutePath());
        QCOMPARE(first->mode, QFileDialog::AcceptOpen);
        QCOMPARE(first->native, ui::SystemFileDialog());
        QCOMPARE(first->filters, QStringList{QStringLiteral("データファイル (*.dat)")});
        QCOMPARE(provider.shown.front().title, QStringLiteral("開く"));

        auto second = std::make_shared<FileDialogView>();
        provider.answers.push_back(Choose(chosen, second));
        dialog.ShowOpen();
        QCOMPARE(second->folder, QDir(elsewhere.path()).absolutePath());
    }

    void cancelledDialog_data()
    {
        QTest::addColumn<bool>("throwOnCancel");
        QTest::newRow("throwOnCancel off: an empty fileName") << false;
        QTest::newRow("throwOnCancel on: a failure") << true;
    }

    void cancelledDialog()
    {
        QFETCH(bool, throwOnCancel);
        ScriptedProvider provider;
        ui::QtFileDialog dialog(provider, QString());
        dialog.fileName = "/前回の/選択.dat";
        dialog.throwOnCancel = throwOnCancel;
        provider.answers.push_back(Dismiss());
        bool threw = false;
        try {
            dialog.ShowOpen();
        } catch (const DialogCancelled&) {
            threw = true;
        }
        QCOMPARE(threw, throwOnCancel);
        QCOMPARE(dialog.fileName, std::string());
        QCOMPARE(dialog.OpenFolder(), QDir::homePath()); // no samples: the home folder
    }

    void saveDialogReplacesWithoutAsking()
    {
        QTemporaryDir folder;
        ScriptedProvider provider;
        ui::QtFileDialog dialog(provider, QString());
        dialog.title = "保存";
        dialog.filter = "データファイル (*.txt)|*.txt";
        const QString path = QDir(folder.path()).filePath(QStringLiteral("結果.txt"));
        auto seen = std::make_shared<FileDialogView>();
        provider.answers.push_back(Choose(path, seen));
        dialog.ShowSave();
        QCOMPARE(Q(dialog.fileName), path);
        QCOMPARE(seen->mode, QFileDialog::AcceptSave);
        QCOMPARE(seen->native, ui::SystemFileDialog());
        QVERIFY(!seen->confirmsOverwrite);
        QCOMPARE(seen->defaultSuffix, QStringLiteral("txt"));
        QCOMPARE(seen->filters, QStringList{QStringLiteral("データファイル (*.txt)")});
    }

    void fileDialogReadsItsOwnSettingsAsTheProgramsAre_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("none yet") << QStringLiteral("none");
        QTest::newRow("a regular file") << QStringLiteral("regular");
        QTest::newRow("larger than a settings file") << QStringLiteral("large");
        QTest::newRow("a named pipe") << QStringLiteral("pipe");
    }

    // The toolkit's dialog keeps settings of its own (QtProject.conf: its
    // history, its last folder), which it would open as any file: a named
    // pipe there stopped the program for good. They are read as the
    // program's own are, and the dialog's changes put in place, over a
    // regular file of a settings file's size only.
    void fileDialogReadsItsOwnSettingsAsTheProgramsAre()
    {
#ifdef _WIN32
        QSKIP("POSIX only: Windows keeps the dialog's settings in the registry");
#else
        QFETCH(QString, kind);
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QVERIFY(QDir().mkpath(config));
        const QString file = QDir(config).filePath(QStringLiteral("QtProject.conf"));
        QFile::remove(file);
        QTemporaryDir earlier;
        const QByteArray regular =
            "[FileDialog]\nsidebarWidth=100\nhistory=" + QUrl::fromLocalFile(earlier.path()).toEncoded() +
            "\n\n[OtherProgram]\nkept=yes\n";
        const QByteArray large =
            "[FileDialog]\nsidebarWidth=100\nhistory=" + QUrl::fromLocalFile(earlier.path()).toEncoded() + "\n#" +
            QByteArray(ui::SettingsStore::MaxFileBytes, 'x') + "\n";
        if (kind == QLatin1String("regular"))
            QVERIFY(WriteFile(file, regular));
        if (kind == QLatin1String("large"))
            QVERIFY(WriteFile(file, large));
        int watch = -1;
        std::atomic<bool> hadReader{false};
        std::atomic<bool> done{false};
        std::thread unblocker;
        if (kind == QLatin1String("pipe")) {
            QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
            watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            QVERIFY(::inotify_add_watch(watch, QFile::encodeName(file).constData(), IN_OPEN) >= 0);
            // Should the dialog wait on the pipe, to read or to write, the
            // other end comes after a while and ends its waits, so that the
            // test fails instead of hanging.
            unblocker = std::thread([&] {
                for (int tick = 0; tick < 200 && !done; ++tick)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                const QByteArray name = QFile::encodeName(file);
                const int reader = done ? -1 : ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                while (!done) {
                    const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (writer >= 0) {
                        hadReader = true;
                        ::close(writer);
                    }
                    char drained[4096];
                    while (reader >= 0 && ::read(reader, drained, sizeof drained) > 0) {
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                if (reader >= 0)
                    ::close(reader);
            });
        }

        QTemporaryDir folder;
        ScriptedProvider provider;
        QStringList history;
        provider.answers.push_back([&](QDialog& dialog) {
            history = static_cast<QFileDialog&>(dialog).history();
            return Choose(QDir(folder.path()).filePath(QStringLiteral("結果.txt")))(dialog);
        });
        ui::QtFileDialog dialog(provider, QString());
        dialog.ShowSave();
        done = true;
        if (unblocker.joinable())
            unblocker.join();

        QCOMPARE(provider.shown.size(), std::size_t{1});
        QCOMPARE(history.contains(QDir(earlier.path()).absolutePath()), kind == QLatin1String("regular"));
        if (kind == QLatin1String("pipe")) {
            QVERIFY2(!hadReader, "the dialog read its settings from the pipe");
            alignas(inotify_event) char events[4096];
            QVERIFY2(::read(watch, events, sizeof events) < 0, "the pipe was opened");
            ::close(watch);
            QVERIFY(QFileInfo(file).isReadable() && !QFileInfo(file).isFile());
        } else if (kind == QLatin1String("large")) {
            QFile left(file);
            QVERIFY(left.open(QIODevice::ReadOnly));
            QVERIFY(left.readAll() == large);
        } else {
            // The dialog's memory kept, beside what another program keeps.
            QSettings kept(file, QSettings::IniFormat);
            QVERIFY(kept.value(QStringLiteral("FileDialog/history"))
                        .toStringList()
                        .contains(QUrl::fromLocalFile(folder.path()).toString()));
            QCOMPARE(kept.value(QStringLiteral("OtherProgram/kept")).toString(),
                     kind == QLatin1String("regular") ? QStringLiteral("yes") : QString());
        }
        QFile::remove(file);
#endif
    }

    // A package's build leaves the source tree out of the program: run from
    // its build tree, the game finds no samples.
    void sampleFolderOfABuildTreeRun()
    {
#ifdef ORDAVIA_SAMPLES_FROM_SOURCE
        QCOMPARE(ui::SampleFolder(), QStringLiteral(ORDAVIA_DATA_DIR));
#else
        QCOMPARE(ui::SampleFolder(), QString());
#endif
    }

    void loadedWindowsKeepLoadOrder()
    {
        ui::LoadedWindows windows;
        Stubborn main;
        Stubborn preview;
        auto* about = new Stubborn;
        about->setAttribute(Qt::WA_DeleteOnClose);
        windows.Load(&main);
        windows.Load(&preview);
        windows.Load(about);
        windows.Load(&preview); // loaded already: keeps its place
        QCOMPARE(windows.Count(), 3);
        QCOMPARE(windows.At(0), &main);
        QCOMPARE(windows.At(1), &preview);
        QCOMPARE(windows.At(2), about);

        preview.refuse = true;
        preview.show();
        QVERIFY(!windows.Unload(&preview));
        QVERIFY(windows.IsLoaded(&preview));
        preview.refuse = false;
        QVERIFY(windows.Unload(&preview));
        QVERIFY(!windows.IsLoaded(&preview));
        QVERIFY(!preview.isVisible());

        about->show();
        QPointer<Stubborn> gone(about);
        QVERIFY(windows.Unload(about));
        QTRY_VERIFY(gone.isNull()); // deleted on close, and forgotten
        QCOMPARE(windows.Count(), 1);
        QCOMPARE(windows.At(0), &main);

        {
            Stubborn transient;
            windows.Load(&transient);
            QCOMPARE(windows.Count(), 2);
        }
        QCOMPARE(windows.Count(), 1);
    }

    void settingsStoreWritesTheGivenSection()
    {
        RemoveSettings();
        ui::SettingsStore store;
        QCOMPARE(store.SaveSettings("ordavia", "Settings", {{"MainLeft", "-150"}, {"MainTop", "１２"}}), std::string());
        QCOMPARE(ui::SettingsStore::FileName("ordavia"), std::optional<QString>(SettingsFile()));
        const std::unique_ptr<QSettings> settings = StoredSettings();
#ifdef _WIN32
        // The toolkit names a key from the registry's root.
        QCOMPARE(settings->fileName(), QStringLiteral("\\") + SettingsFile());
#else
        QCOMPARE(settings->fileName(), SettingsFile());
#endif
        QCOMPARE(settings->value(QStringLiteral("Settings/MainLeft")).toString(), QStringLiteral("-150"));
        QCOMPARE(settings->value(QStringLiteral("Settings/MainTop")).toString(), QStringLiteral("１２"));
        RemoveSettings();
    }

#ifdef _WIN32
    // Outside the tests, the key where the toolkit keeps the settings of an
    // application "ordavia" of the organisation "ordavia", which is where a
    // Windows program keeps its user's settings.
    void settingsStoreKeepsTheUsersKey()
    {
        QStandardPaths::setTestModeEnabled(false);
        const std::optional<QString> key = ui::SettingsStore::FileName("ordavia");
        const QString toolkits = QSettings(QStringLiteral("ordavia"), QStringLiteral("ordavia")).fileName();
        QStandardPaths::setTestModeEnabled(true);
        QCOMPARE(key, std::optional<QString>(QStringLiteral("HKEY_CURRENT_USER\\Software\\ordavia\\ordavia")));
        QCOMPARE(toolkits, QStringLiteral("\\") + *key);
    }
#else
    // The store keeps a file only where Windows is not: what follows holds
    // it to the guards against a strange file, which the registry needs
    // none of.

    // A settings file that is not what the store writes: looked at before
    // it is read, so nothing waits on it, and left as it was.
    void settingsStoreLeavesAStrangeFileAlone_data()
    {
        QTest::addColumn<QString>("strange");
        QTest::addColumn<QString>("problem"); // the whole message, %1 the file; empty when stored
        const QString kept = QStringLiteral("このファイルには読み書きしません。");
        QTest::newRow("a named pipe") << QStringLiteral("pipe")
                                      << "設定ファイル「%1」が通常のファイルではありません（名前付きパイプ）。" + kept;
        QTest::newRow("a folder") << QStringLiteral("folder")
                                  << "設定ファイル「%1」が通常のファイルではありません（フォルダ）。" + kept;
        QTest::newRow("a huge file")
            << QStringLiteral("huge")
            << "設定ファイル「%1」が大きすぎます（179000000バイト。1048576バイトまでしか読みません）。" + kept;
        QTest::newRow("random bytes") << QStringLiteral("garbage")
                                      << QStringLiteral(
                                             "設定ファイル「%1」を読めませんでした（形式が正しくありません）。"
                                             "このファイルはそのままにしてあります。");
        // The toolkit's lock beside it is never looked at: the toolkit works
        // on a copy of its own.
        QTest::newRow("a named pipe for its lock") << QStringLiteral("lock") << QString();
    }

    void settingsStoreLeavesAStrangeFileAlone()
    {
        QFETCH(QString, strange);
        QFETCH(QString, problem);
        RemoveSettings();
        const QString file = SettingsFile();
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        const QByteArray name = QFile::encodeName(file);
        QByteArray garbage;
        for (int i = 0; i < 3000; ++i)
            garbage += static_cast<char>((i * 7919 + 13) % 256);
        if (strange == "pipe")
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        if (strange == "lock")
            QCOMPARE(::mkfifo((name + ".lock").constData(), 0600), 0);
        if (strange == "folder")
            QVERIFY(QDir().mkdir(file));
        if (strange == "huge") {
            QVERIFY(WriteFile(file, "[Settings]\n"));
            QCOMPARE(::truncate(name.constData(), 179000000), 0); // sparse: no real bytes
        }
        if (strange == "garbage")
            QVERIFY(WriteFile(file, garbage));
        // What the file is, or that it is not there.
        const auto seen = [&] {
            struct stat status {};
            if (::lstat(name.constData(), &status) != 0)
                return std::make_pair(mode_t{0}, off_t{-1});
            return std::make_pair(status.st_mode, status.st_size);
        };
        const auto before = seen();

        ui::SettingsStore store;
        auto saved = std::async(std::launch::async, [&] {
            return store.SaveSettings("ordavia", "Settings", {{"MainLeft", "1"}, {"MainTop", "2"}});
        });
        if (saved.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let a blocked open of the pipe through, so the test ends.
            for (const QByteArray& pipe : {name, name + ".lock"}) {
                const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0)
                    ::close(writer);
            }
            saved.wait();
            RemoveSettings();
            QFAIL("the store waited on the settings file");
        }
        QCOMPARE(Q(saved.get()), problem.isEmpty() ? problem : problem.arg(file));
        if (problem.isEmpty()) {
            QVERIFY(QSettings(file, QSettings::IniFormat).value(QStringLiteral("Settings/MainTop")) ==
                    QStringLiteral("2"));
            struct stat lock {};
            QVERIFY(::lstat((name + ".lock").constData(), &lock) == 0 && S_ISFIFO(lock.st_mode));
        } else {
            QCOMPARE(seen(), before);
        }
        if (strange == "garbage")
            QCOMPARE(ReadFile(file), garbage);
        RemoveSettings();
    }

    // Another program swaps the settings file for a named pipe and back, as
    // fast as it can, while the store writes again and again: the store
    // never waits on the pipe, and never replaces it.
    void settingsStoreNeverWaitsOnAPipeSwappedIn()
    {
        RemoveSettings();
        const QString file = SettingsFile();
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(WriteFile(file, "[Settings]\nMainLeft=0\n"));
        const QByteArray name = QFile::encodeName(file);
        const QByteArray pipe = name + ".pipe";
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        struct stat pipeStatus {};
        QCOMPARE(::stat(pipe.constData(), &pipeStatus), 0);

        std::atomic<bool> stop{false};
        std::thread swapper([&] {
            while (!stop)
                ::renameat2(AT_FDCWD, name.constData(), AT_FDCWD, pipe.constData(), RENAME_EXCHANGE);
        });
        ui::SettingsStore store;
        bool waited = false;
        for (int round = 0; round < 100 && !waited; ++round) {
            auto saved = std::async(std::launch::async, [&] {
                return store.SaveSettings("ordavia", "Settings", {{"MainLeft", std::to_string(round)}});
            });
            if (saved.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
                continue;
            waited = true;
            stop = true;
            // Let a blocked open of the pipe through, so the test ends.
            for (const QByteArray& either : {name, pipe}) {
                const int writer = ::open(either.constData(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0)
                    ::close(writer);
            }
        }
        stop = true;
        swapper.join();
        QVERIFY2(!waited, "the store waited on a named pipe");
        // One of the two names is still the pipe, the other a regular file.
        int pipes = 0;
        for (const QByteArray& either : {name, pipe}) {
            struct stat status {};
            QCOMPARE(::lstat(either.constData(), &status), 0);
            if (S_ISFIFO(status.st_mode)) {
                QCOMPARE(status.st_ino, pipeStatus.st_ino);
                ++pipes;
            } else {
                QVERIFY(S_ISREG(status.st_mode));
            }
        }
        QCOMPARE(pipes, 1);
        QCOMPARE(QDir(QFileInfo(file).absolutePath())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("ordavia.conf"), QStringLiteral("ordavia.conf.pipe")}));
        RemoveSettings();
    }

    // Without a home folder the toolkit would keep settings at the root of
    // the file system ("/.config"): nothing is stored, of the toolkit's
    // own settings neither, and the player is told why.
    void settingsStoreKeepsNothingWithoutAHome()
    {
        RemoveSettings();
        const QByteArray home = qgetenv("HOME");
        const bool rootConfigBefore = QFileInfo::exists(QStringLiteral("/.config"));
        qunsetenv("HOME");
        QCOMPARE(ui::SettingsStore::FileName("ordavia"), std::nullopt);
        ui::SettingsStore store;
        const std::string problem = store.SaveSettings("ordavia", "Settings", {{"MainLeft", "1"}});
        ui::SettingsStore::KeepNoToolkitSettingsWithoutHome();
        QSettings toolkit(QSettings::UserScope, QStringLiteral("QtProject"));
        toolkit.setValue(QStringLiteral("FileDialog/history"), QStringLiteral("/somewhere"));
        toolkit.sync();
        const QString toolkitFile = toolkit.fileName();
        qputenv("HOME", home);
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope,
                               QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));

        QCOMPARE(Q(problem), QStringLiteral("ホームフォルダが分からないため（環境変数 HOME "
                                            "がないか、絶対パスではありません）、設定は保存しません。"));
        QVERIFY(toolkit.status() != QSettings::NoError);
        QVERIFY2(!QFileInfo::exists(toolkitFile), qPrintable(toolkitFile));
        if (!rootConfigBefore)
            QVERIFY(!QFileInfo::exists(QStringLiteral("/.config")));
        QVERIFY(!QFileInfo::exists(SettingsFile()));
    }
#endif
};

QTEST_MAIN(PlatformTest)
#include "PlatformTest.moc"
