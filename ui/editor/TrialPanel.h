#pragma once

#include "QuestionTable.h"
#include "TrialSheet.h"

#include <QWidget>

#include <array>
#include <string_view>

class QLabel;
class QLineEdit;
class QToolButton;

namespace ordavia::editor {

namespace TrialPanelTexts {
inline constexpr std::string_view Title = "答えてみる";
inline constexpr std::string_view Intro = "20問の答えを選ぶと、ゲームと同じ計算で結果を出します。";
inline constexpr std::string_view AnswersLabel = "答え（1〜3、未回答は-）";
// %1 the question, as its row is named.
inline constexpr std::string_view QuestionAnswer = "%1の答え";
inline constexpr std::string_view HandleNameLabel = "ハンドル名";
inline constexpr std::string_view ScoreLabel = "点数";
inline constexpr std::string_view LevelLabel = "レベル";
inline constexpr std::string_view CommentLabel = "コメント";
inline constexpr std::string_view CodeLabel = "パスワード";
// %1 the score as the game shows it.
inline constexpr std::string_view Points = "%1点";
// %1 the score as the game shows it, %2 the value it holds.
inline constexpr std::string_view PointsHeld = "%1点（内部の値は%2）";
// %1 the questions not answered yet.
inline constexpr std::string_view Unanswered = "まだ答えていない問題があります：%1";
// Between the items of a list.
inline constexpr std::string_view ListSeparator = "、";
inline constexpr std::string_view NoHandleName = "ハンドル名を入れると表示します";
inline constexpr std::string_view UnusableHandleName = "このハンドル名はゲームでは使えません";
} // namespace TrialPanelTexts

// One way of answering the quiz, tried: twenty answers typed as digits or
// chosen by clicking, and what the game then shows, its total, score,
// level, comment and the result code for a handle name, from the game's own
// flow (PlaySheet).
class TrialPanel : public QWidget {
    Q_OBJECT
public:
    explicit TrialPanel(QWidget* parent = nullptr);

    // The quiz as the game reads it; the texts are not needed.
    void SetQuiz(const QuestionTable& quiz);
    // "12312...": 1 to 3 for each question, "-" for one not answered.
    void SetAnswers(const QString& answers);
    QString Answers() const;
    void SetHandleName(const QString& name);

    QString ScoreText() const;
    QString LevelText() const;
    QString CommentText() const;
    QString CodeText() const;
    QToolButton* AnswerButton(int row) const { return buttons_.at(static_cast<std::size_t>(row)); }

private:
    void Cycle(int row);
    void Replay();

    QuestionTable quiz_;
    QLineEdit* answers_ = nullptr;
    std::array<QToolButton*, QuestionRecords> buttons_{};
    QLineEdit* handleName_ = nullptr;
    QLabel* score_ = nullptr;
    QLabel* level_ = nullptr;
    QLabel* comment_ = nullptr;
    QLabel* code_ = nullptr;
};

} // namespace ordavia::editor
