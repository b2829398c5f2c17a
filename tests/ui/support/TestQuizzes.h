#pragma once

// Quizzes that the window tests play, and how one is put on disk.

#include "QuizBytes.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <string>
#include <vector>

namespace ordavia::uitest {

// Twenty questions that differ from one another, so a caption from the
// wrong question shows: question n reads "第n問", its answers "n-あ",
// "n-い", "n-う", worth 1, 3 and 5 points.
inline std::vector<testing::QuizQuestion> DistinctQuiz()
{
    std::vector<testing::QuizQuestion> quiz;
    for (int n = 1; n <= 20; ++n) {
        const std::string number = std::to_string(n);
        quiz.push_back({"第" + number + "問", {number + "-あ", number + "-い", number + "-う"}, {"1", "3", "5"}});
    }
    return quiz;
}

// A valid question file written to `folder`; its path.
inline QString WriteQuiz(const QString& folder, const QString& name,
                         const std::vector<testing::QuizQuestion>& quiz = DistinctQuiz())
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the quiz file");
    const std::string bytes = testing::QuizBytes(quiz);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

} // namespace ordavia::uitest
