/*
 * Keeps a list of paths, newest first, in step in three places: memory, the settings and a menu.
 * The constructor loads the stored list and fills the menu from it. Later changes alter paths_
 * first, then call Store and Fill, so what is stored and shown follows from that vector. Choosing
 * an entry hands its path to the callback; the order stays as it is until Add is called.
 */
#include "RecentFiles.h"

#include "Filled.h"
#include "QtText.h"
#include "SettingsStore.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

namespace ordavia::editor {

namespace {

using ui::FromUtf8;

// Counts from 1: index 0 gives "File1", index 9 "File10".
std::string Key(std::size_t index)
{
    return "File" + std::to_string(index + 1);
}

} // namespace

RecentFiles::RecentFiles(QMenu& menu, std::function<void(const std::string&)> choose, QObject* parent)
    : QObject(parent), menu_(menu), choose_(std::move(choose))
{
    const std::map<std::string, std::string> stored =
        ui::SettingsStore().LoadSettings(RecentFilesTexts::Application, RecentFilesTexts::Section);
    // Looks the keys up by number, since the map's own order puts "File10" before "File2". Gaps,
    // empty values and repeats are skipped; of two equal paths the newer stays.
    for (std::size_t i = 0; i < Most; ++i)
        if (const auto found = stored.find(Key(i));
            found != stored.end() && !found->second.empty() &&
            std::find(paths_.begin(), paths_.end(), found->second) == paths_.end())
            paths_.push_back(found->second);
    Fill();
}

void RecentFiles::Add(const std::string& path)
{
    // Erasing first keeps a path from being listed twice; an eleventh path then pushes out the
    // oldest.
    std::erase(paths_, path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > Most)
        paths_.resize(Most);
    Store();
    Fill();
}

void RecentFiles::Remove(const std::string& path)
{
    std::erase(paths_, path);
    Store();
    Fill();
}

void RecentFiles::Store()
{
    std::vector<ui::SettingsStore::Setting> settings;
    std::vector<std::string> keys; // which the settings point into
    // All keys are made before a setting refers to one: a growing vector moves its strings.
    for (std::size_t i = 0; i < Most; ++i)
        keys.push_back(Key(i));
    // Every key written, the ones past the list's end emptied.
    for (std::size_t i = 0; i < Most; ++i)
        settings.emplace_back(keys[i], i < paths_.size() ? paths_[i] : std::string());
    ui::SettingsStore().SaveSettings(RecentFilesTexts::Application, RecentFilesTexts::Section, settings);
}

void RecentFiles::Fill()
{
    menu_.clear();
    if (paths_.empty()) {
        menu_.addAction(FromUtf8(RecentFilesTexts::None))->setEnabled(false);
        return;
    }
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        const QFileInfo file(FromUtf8(paths_[i]));
        // "&1 quiz.dat（/home/author/quizzes）"; the tenth has no key.
        const QString key = i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QStringLiteral("1&0 ");
        // A name's own "&" is no access key.
        const auto plain = [](QString text) {
            return text.replace(QLatin1Char('&'), QLatin1String("&&")).toStdString();
        };
        QAction* entry = menu_.addAction(
            FromUtf8(Filled(RecentFilesTexts::Entry, {key.toStdString(), plain(file.fileName()),
                                                      plain(QDir::toNativeSeparators(file.absolutePath()))})));
        entry->setObjectName(QStringLiteral("recentFile%1").arg(i + 1));
        const std::string path = paths_[i];
        connect(entry, &QAction::triggered, this, [this, path] { choose_(path); });
    }
    menu_.addSeparator();
    QAction* clear = menu_.addAction(FromUtf8(RecentFilesTexts::Clear) + QStringLiteral("(&C)"));
    clear->setObjectName(QStringLiteral("clearRecentFiles"));
    // With paths_ empty, Store writes ten empty values, which the next start reads as no list.
    connect(clear, &QAction::triggered, this, [this] {
        paths_.clear();
        Store();
        Fill();
    });
}

} // namespace ordavia::editor
