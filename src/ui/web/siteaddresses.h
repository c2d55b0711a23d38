// The four addresses of the web panes and the Help menu.
#pragma once

#include "translations.h"

#include <QString>
#include <QUrl>

struct SiteAddresses {
    QUrl signalsPage; // pane wb1
    QUrl bannerPage;  // pane wb2
    QUrl helpPage;    // Help > "HELP", in the default browser
    QUrl forumTopic;  // Help > "Forum", in the default browser

    /// The addresses this program was built with; the help page is the manual installed with
    /// the program (looked up from `programDir`) in `language`, or the Russian one when that is
    /// missing, or the site's help page when both are.
    static SiteAddresses built(const QString &programDir,
                               Translations::Language language = Translations::Language::Russian);
    /// The file of the manual in `language` that belongs to a program in `programDir`: the
    /// Russian index.html or the English manual-en.html beside it.
    static QString manualFile(const QString &programDir,
                              Translations::Language language = Translations::Language::Russian);
};
