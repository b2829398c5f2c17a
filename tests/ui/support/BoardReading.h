#pragma once

// What a screen reader is told of each screen of the board, the quiz being
// TestQuizzes's WriteQuiz: the screen's texts, then each button after its
// key, every part a sentence.

#include "UiTestSupport.h"

#include "ProgramTexts.h"
#include "Rating.h"

#include <QString>
#include <QStringList>

namespace ordavia::uitest {

// Each part ended with "。" unless it ends a sentence itself.
inline QString Sentences(const QStringList& parts)
{
    QString reading;
    for (const QString& part : parts)
        reading += part.endsWith(QChar(0x3002)) ? part : part + QChar(0x3002);
    return reading;
}

inline QString ButtonsReading(const QString& left, const QString& middle, const QString& right)
{
    return Sentences({QStringLiteral("1、") + left, QStringLiteral("2、") + middle, QStringLiteral("3、") + right});
}

// The title screen, whose middle button opens a quiz.
inline QString TitleReading(const QString& middle)
{
    return Sentences({Q(ui::ProgramTexts::Name), Q(ui::ProgramTexts::Version), Q(ui::ProgramTexts::Credits)}) +
           ButtonsReading(QStringLiteral("開始"), middle, QStringLiteral("終了"));
}

inline QString QuestionReading(int n)
{
    const QString number = QString::number(n);
    return Sentences({QStringLiteral("第%1問（全20問）").arg(n), QStringLiteral("第%1問").arg(n)}) +
           ButtonsReading(number + QStringLiteral("-あ"), number + QStringLiteral("-い"),
                          number + QStringLiteral("-う"));
}

// The result of a quiz answered with 3 throughout: full marks.
inline QString FullMarksReading()
{
    return Sentences({QStringLiteral("結果発表"), QStringLiteral("100点"), Q(LevelTitleTable[10]),
                      Q(LevelCommentTable[10])}) +
           ButtonsReading(QStringLiteral("結果保存"), QStringLiteral("新規開始"), QStringLiteral("終了"));
}

} // namespace ordavia::uitest
