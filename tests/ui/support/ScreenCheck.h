#pragma once

// The board's three screens, checked element by element: what shows, what
// hides, and what each caption reads.

#include "BoardShape.h"
#include "GameFlow.h"
#include "Rating.h"
#include "UiTestSupport.h"
#include "frmMain.h"

#include <QTest>

#include <array>

namespace ordavia::uitest {

enum class Screen { Title, Question, Result };

struct Expected {
    Screen screen = Screen::Title;
    std::array<QString, 3> buttons;
    QString board;   // question screen: the question
    QString score;   // result screen: KTen
    QString level;   // result screen: KLevel
    QString comment; // result screen: Kekka(2)
};

inline bool Shown(const ui::frmMain& form, Element element, int index)
{
    return form.ElementWidget(element, index)->isVisibleTo(&form);
}

// QTest macros inside: callers follow with `if (QTest::currentTestFailed()) return;`.
inline void CheckScreen(const ui::frmMain& form, const Expected& expected)
{
    const bool title = expected.screen == Screen::Title;
    const bool question = expected.screen == Screen::Question;
    const bool result = expected.screen == Screen::Result;

    // The board and the strip stay on every screen.
    QVERIFY(form.Shape(1)->isVisibleTo(&form));
    QVERIFY(form.Shape(2)->isVisibleTo(&form));

    for (int i = 0; i < 3; ++i) {
        QCOMPARE(Shown(form, Element::Title, i), title);
        QVERIFY(Shown(form, Element::CBottun, i));
        QCOMPARE(form.Caption(Element::CBottun, i), expected.buttons[i]);
        QCOMPARE(Shown(form, Element::Kekka, i), result);
    }
    QCOMPARE(Shown(form, Element::BBoard, 0), question);
    QCOMPARE(Shown(form, Element::KTen, 0), result);
    QCOMPARE(Shown(form, Element::KLevel, 0), result);

    if (title) {
        QCOMPARE(form.Caption(Element::Title, 0), Q(ui::startup::Caption));
        QCOMPARE(form.Caption(Element::Title, 1), Q(ui::startup::Version));
        QCOMPARE(form.Caption(Element::Title, 2), Q(ui::startup::Credits));
    }
    if (question)
        QCOMPARE(form.Caption(Element::BBoard, 0), expected.board);
    if (result) {
        QCOMPARE(form.Caption(Element::Kekka, 0), Q(ui::startup::ResultHeading));
        QCOMPARE(form.Caption(Element::KTen, 0), expected.score);
        QCOMPARE(form.Caption(Element::Kekka, 1), Q(ui::startup::Points));
        QCOMPARE(form.Caption(Element::KLevel, 0), expected.level);
        QCOMPARE(form.Caption(Element::Kekka, 2), expected.comment);
    }
}

inline Expected TitleScreen(bool afterNewStart = false)
{
    return {Screen::Title,
            {Q(captions::Start), afterNewStart ? Q(captions::OpenAfterNewStart) : Q(ui::startup::Open), Q(captions::Quit)},
            {}, {}, {}, {}};
}

inline Expected ResultScreen(const QString& score, int level)
{
    return {Screen::Result,
            {Q(captions::Save), Q(captions::NewStart), Q(captions::Quit)},
            {},
            score,
            Q(LevelTitleTable.at(static_cast<std::size_t>(level))),
            Q(LevelCommentTable.at(static_cast<std::size_t>(level)))};
}

} // namespace ordavia::uitest
