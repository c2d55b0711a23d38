// Finding and installing the translators of the chosen language.
#include "translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

// The translators installed by the last Translations::install(), and its language.
std::vector<std::unique_ptr<QTranslator>> &installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}
Translations::Language g_current = Translations::Language::Russian;

} // namespace

std::optional<Translations::Language> Translations::parse(const QString &code)
{
    const QString c = code.trimmed().toLower();
    if (c == QLatin1String("ru"))
        return Language::Russian;
    if (c == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

QString Translations::code(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("ru");
}

QString Translations::folder(const QString &programDir)
{
    return QDir::cleanPath(
        QDir(programDir).filePath(QStringLiteral(VELTRANO_TRANSLATIONS_FROM_BINDIR)));
}

QStringList Translations::install(Language language, const QString &folder, bool qtTexts)
{
    for (const std::unique_ptr<QTranslator> &translator : installed())
        QCoreApplication::removeTranslator(translator.get());
    installed().clear();
    g_current = language;
    QStringList loaded;
    auto load = [&loaded](const QString &name, const QString &dir) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(name, dir) && QCoreApplication::installTranslator(translator.get())) {
            loaded.append(name);
            installed().push_back(std::move(translator));
        }
    };
    const QString suffix = QLatin1Char('_') + code(language);
    if (qtTexts) {
        // Qt's texts are English in the library itself: only another language needs a file.
        const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (language != Language::English) {
            load(QStringLiteral("qtbase") + suffix, qtFolder);
            load(QStringLiteral("qtwebengine") + suffix, qtFolder);
        }
    }
    // The sources are Russian: only another language needs the program's own file.
    if (language != Language::Russian)
        load(QStringLiteral("veltrano") + suffix, folder);
    return loaded;
}

Translations::Language Translations::current()
{
    return g_current;
}
