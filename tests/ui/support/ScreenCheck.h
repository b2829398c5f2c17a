#pragma once

// The board's three screens, checked element by element: what shows, what
// hides, and what each caption reads.

#include "BoardShape.h"
#include "GameState.h"
#include "MainWindow.h"
#include "Rating.h"
#include "UiTestSupport.h"

#include <QTest>

#include <QList>
#include <QStringList>

#include <array>

namespace ordavia::uitest {

struct Expected {
    Screen screen = Screen::Title;
    std::array<QString, 3> buttons;
    QString board;   // question screen: the question
    QString score;   // result screen
    QString level;   // result screen: the level title
    QString comment; // result screen: the comment on the level
};

inline bool Shown(const ui::MainWindow& window, BoardElement element)
{
    return window.Widget(element)->isVisibleTo(&window);
}

// Everything the player could tell apart on the board, and the game state
// behind it, of the window tests' harness (ProgramHarness).
struct Snapshot {
    QStringList captions;
    QList<bool> shown;
    Screen screen;
    bool quizLoaded;
    int questionNumber;
    Cell score;
    Cell dataName;
    bool holdsFile;

    template <typename Harness>
    static Snapshot Of(const Harness& harness)
    {
        const GameState& state = harness.state;
        Snapshot s{{},
                   {},
                   state.screen,
                   state.quizLoaded,
                   state.questionNumber,
                   state.score,
                   state.dataName,
                   harness.loader.HoldsFile()};
        for (BoardElement element : BoardElements) {
            s.captions.append(harness.window.Caption(element));
            s.shown.append(Shown(harness.window, element));
        }
        return s;
    }

    bool operator==(const Snapshot&) const = default;
};

// QTest macros inside: callers follow with `if (QTest::currentTestFailed()) return;`.
inline void CheckScreen(const ui::MainWindow& window, const Expected& expected)
{
    const bool title = expected.screen == Screen::Title;
    const bool question = expected.screen == Screen::Question;
    const bool result = expected.screen == Screen::Result;

    // The board and the strip stay on every screen.
    QVERIFY(window.BoardBackground()->isVisibleTo(&window));
    QVERIFY(window.Strip()->isVisibleTo(&window));

    for (BoardButton button : BoardButtons) {
        QVERIFY(Shown(window, ElementOf(button)));
        QCOMPARE(window.Caption(ElementOf(button)), expected.buttons[static_cast<std::size_t>(PositionOf(button))]);
    }
    for (BoardElement label : {BoardElement::Title, BoardElement::Version, BoardElement::Credits})
        QCOMPARE(Shown(window, label), title);
    for (BoardElement label : {BoardElement::ResultHeading, BoardElement::PointsMark, BoardElement::Comment})
        QCOMPARE(Shown(window, label), result);
    QCOMPARE(Shown(window, BoardElement::Question), question);
    QCOMPARE(Shown(window, BoardElement::Score), result);
    QCOMPARE(Shown(window, BoardElement::Level), result);

    if (title) {
        QCOMPARE(window.Caption(BoardElement::Title), QStringLiteral("オルダヴィア"));
        QCOMPARE(window.Caption(BoardElement::Version), QStringLiteral("Version 1.1"));
        QCOMPARE(window.Caption(BoardElement::Credits), QStringLiteral("制作：ordavia 開発チーム"));
    }
    if (question)
        QCOMPARE(window.Caption(BoardElement::Question), expected.board);
    if (result) {
        QCOMPARE(window.Caption(BoardElement::ResultHeading), QStringLiteral("結果発表"));
        QCOMPARE(window.Caption(BoardElement::Score), expected.score);
        QCOMPARE(window.Caption(BoardElement::PointsMark), QStringLiteral("点"));
        QCOMPARE(window.Caption(BoardElement::Level), expected.level);
        QCOMPARE(window.Caption(BoardElement::Comment), expected.comment);
    }
}

inline Expected TitleScreen(bool afterNewStart = false)
{
    return {Screen::Title,
            {QStringLiteral("開始"), afterNewStart ? QStringLiteral("データを開く") : QStringLiteral("問題を開く"),
             QStringLiteral("終了")},
            {},
            {},
            {},
            {}};
}

// The result of `score`, which rates at `level`, with the title and the
// comment that the rating gives it.
inline Expected ResultScreen(const QString& score, int level)
{
    LevelTexts titles, comments;
    const int rated = Rate(score.toDouble(), titles, comments);
    const auto at = static_cast<std::size_t>(level);
    return {Screen::Result,
            {QStringLiteral("結果保存"), QStringLiteral("新規開始"), QStringLiteral("終了")},
            {},
            score,
            rated == level ? Q(titles.at(at)) : QStringLiteral("(rated at another level)"),
            Q(comments.at(at))};
}

} // namespace ordavia::uitest
