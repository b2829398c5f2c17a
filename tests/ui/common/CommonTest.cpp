// What every window shares: the program icon, and the guard around the
// work of a press or a menu command.

#include "UiTestSupport.h"

#include "FakeDialogs.h"
#include "FileDialogInterface.h"
#include "Guarded.h"
#include "ProgramIcon.h"

#include <QPainter>

#include <stdexcept>

using namespace ordavia;

// Checks the shared icon by its pixels and the guard by what it lets through. The icon is first
// sampled at two points, then compared with a QIcon built here from the same resource pictures, so
// that icon serves as the expected result. The guard runs work that succeeds, throws an error or
// throws a cancellation, while FakeDialogs records the messages it would show. The tests share no
// state beyond the one-time preparation in initTestCase.
class CommonTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { uitest::PrepareUiTests(); }

    void programIconHasEverySize()
    {
        const QIcon icon = ui::ProgramIcon();
        for (int size : {16, 32, 48, 256}) {
            // The ratio of 1.0 keeps device pixels equal to the size asked for, whatever screen
            // the test runs on.
            const QPixmap pixmap = icon.pixmap(QSize(size, size), 1.0);
            QCOMPARE(pixmap.size(), QSize(size, size));
            // The corner is clear, the middle is the board's green or drawn on.
            const QImage image = pixmap.toImage();
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
        }
    }

    // Made when first drawn, the icon draws as its pictures read at once do:
    // every size, state, mode and pixel ratio, painted or taken whole.
    void programIconDrawsAsItsPictures()
    {
        QIcon pictures;
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            pictures.addFile(QStringLiteral(":/icons/ordavia-%1.png").arg(size), QSize(size, size));
        const QIcon icon = ui::ProgramIcon();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), pictures.availableSizes());
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            for (QIcon::State state : {QIcon::Off, QIcon::On}) {
                QCOMPARE(icon.availableSizes(mode, state), pictures.availableSizes(mode, state));
                // Sizes with a picture of their own are mixed with ones that have none: 8 lies
                // below the smallest picture (16), 20, 40 and 100 lie between two, and 300 lies
                // above the largest (256). The choice of picture and any scaling must agree there
                // too.
                for (int size : {8, 16, 20, 32, 40, 64, 100, 256, 300}) {
                    const QSize asked(size, size);
                    QCOMPARE(icon.actualSize(asked, mode, state), pictures.actualSize(asked, mode, state));
                    for (qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
                        const QPixmap made = icon.pixmap(asked, ratio, mode, state);
                        const QPixmap read = pictures.pixmap(asked, ratio, mode, state);
                        QCOMPARE(made.devicePixelRatio(), read.devicePixelRatio());
                        QCOMPARE(made.toImage(), read.toImage());
                    }
                    // A new QImage has undefined pixels. Both are filled before painting, or the
                    // parts the icon leaves untouched could differ by chance; the fill also gives
                    // each image its own pixels after the copy.
                    QImage painted(asked, QImage::Format_ARGB32_Premultiplied);
                    QImage expected = painted;
                    painted.fill(Qt::transparent);
                    expected.fill(Qt::transparent);
                    QPainter onMade(&painted);
                    icon.paint(&onMade, painted.rect(), Qt::AlignCenter, mode, state);
                    // The painter lives on to the end of the loop body, so it is ended by hand to
                    // finish its drawing before the images are compared.
                    onMade.end();
                    QPainter onRead(&expected);
                    pictures.paint(&onRead, expected.rect(), Qt::AlignCenter, mode, state);
                    onRead.end();
                    QCOMPARE(painted, expected);
                }
            }
        }
    }

    void guardedWork_data()
    {
        QTest::addColumn<int>("failure"); // 0 none, 1 an error, 2 a cancelled dialog
        QTest::addColumn<int>("messages");
        QTest::newRow("runs") << 0 << 0;
        QTest::newRow("an error is told, not fatal") << 1 << 1;
        QTest::newRow("a cancelled dialog just stops") << 2 << 0;
    }

    void guardedWork()
    {
        QFETCH(int, failure);
        QFETCH(int, messages);
        testing::FakeDialogs dialogs;
        bool ran = false;
        ui::RunGuarded(dialogs, [&] {
            // Set before any throw, so it shows that the work began in every row. Reaching the
            // checks below shows that neither exception left RunGuarded.
            ran = true;
            if (failure == 1)
                throw std::runtime_error("disk on fire");
            if (failure == 2)
                throw DialogCancelled();
        });
        QVERIFY(ran);
        QCOMPARE(static_cast<int>(dialogs.messages.size()), messages);
        if (messages == 1) {
            QCOMPARE(dialogs.messages.front().icon, MessageIcon::Warning);
            QCOMPARE(dialogs.messages.front().buttons, MessageButtons::OK);
            // Japanese only: the system's English wording stays out.
            QVERIFY(dialogs.messages.front().text.find("disk") == std::string::npos);
            QVERIFY(!dialogs.messages.front().text.empty());
        }
    }
};

// Supplies a main() with the application object that pixmaps need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(CommonTest)
#include "CommonTest.moc"
