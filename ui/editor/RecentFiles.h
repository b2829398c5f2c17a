#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QMenu;

namespace ordavia::editor {

namespace RecentFilesTexts {
inline constexpr std::string_view Menu = "最近使ったファイル";
inline constexpr std::string_view None = "（まだありません）";
inline constexpr std::string_view Clear = "一覧を消す";
// %1 the entry's access key, %2 the file's name, %3 its folder.
inline constexpr std::string_view Entry = "%1%2（%3）";
// %1 the file.
inline constexpr std::string_view Missing = "%1が見つからないため、最近使ったファイルの一覧から外しました。";
// The settings they are stored under.
inline constexpr std::string_view Application = "ordavia-editor";
inline constexpr std::string_view Section = "RecentFiles";
} // namespace RecentFilesTexts

// The last ten quizzes the author opened or saved, newest first, stored
// with the settings (a file on Linux, the registry on Windows), and shown
// in a menu of their own: the file's name, its folder beside it.
class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t Most = 10;

    // `choose` opens a path chosen from the menu.
    RecentFiles(QMenu& menu, std::function<void(const std::string&)> choose, QObject* parent = nullptr);

    // The newest, kept and stored; one already listed moves to the top.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    const std::vector<std::string>& Paths() const { return paths_; }

private:
    void Store();
    void Fill();

    QMenu& menu_;
    std::function<void(const std::string&)> choose_;
    std::vector<std::string> paths_;
};

} // namespace ordavia::editor
