// The language of the program's texts and the translators that give it: Russian, the language the
// sources are written in, or English from veltrano_en.qm; Qt's own texts from Qt's translations.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Translations {
public:
    enum class Language { Russian, English };

    /// The language of a code such as "ru" or "en" (case and blanks ignored); none for others.
    static std::optional<Language> parse(const QString &code);
    /// "ru" or "en": the code written into the settings file and accepted by --lang.
    static QString code(Language language);
    /// The folder of the compiled translations for a program in `programDir`: the same place
    /// relative to it in the build tree as after installing.
    static QString folder(const QString &programDir);

    /// Installs into the running application the translators of `language`, in place of those
    /// an earlier call installed: the program's own from `folder` (none for Russian) and, with
    /// `qtTexts`, Qt's own (qtbase_<code>.qm, and the web engine's when present) from Qt's
    /// translations folder. The names of the files loaded are returned; a file that can't be
    /// loaded is left out, its texts staying as in the sources.
    static QStringList install(Language language, const QString &folder, bool qtTexts);
    /// The language of the last install(); Russian before any.
    static Language current();
};
