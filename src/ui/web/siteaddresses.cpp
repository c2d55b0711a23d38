// Addresses from the build settings: the site's base address gives the two pane pages.
#include "web/siteaddresses.h"

#include "web/webconfig.h"

#include <QDir>
#include <QFileInfo>

// Both pane pages are resolved against the built-in site address. The help page prefers a manual
// installed with the program and falls back to the site only when no manual file exists.
SiteAddresses SiteAddresses::built(const QString &programDir, Translations::Language language)
{
    const QUrl site(QStringLiteral(VELTRANO_SITE_URL));
    SiteAddresses addresses;
    // Standard URL resolution: a site address ending in "/" keeps its last folder, while one
    // without it has its last segment replaced by the page name.
    addresses.signalsPage = site.resolved(QUrl(QStringLiteral("tets_stat.html")));
    addresses.bannerPage = site.resolved(QUrl(QStringLiteral("reklam.html")));
    // Tries the manual in the requested language, then the default (Russian) one. For Russian both
    // checks look at the same file.
    QString manual = manualFile(programDir, language);
    if (!QFileInfo::exists(manual))
        manual = manualFile(programDir);
    addresses.helpPage = QFileInfo::exists(manual)
                             ? QUrl::fromLocalFile(manual)
                             : site.resolved(QUrl(QStringLiteral("help.html")));
    addresses.forumTopic = QUrl(QStringLiteral(VELTRANO_FORUM_TOPIC));
    return addresses;
}

// The manual folder is the build setting taken relative to programDir. cleanPath removes "." and
// ".." steps, so a setting that climbs out of programDir with ".." still gives a plain path.
QString SiteAddresses::manualFile(const QString &programDir, Translations::Language language)
{
    const QString folder = QDir(programDir).filePath(QStringLiteral(VELTRANO_MANUAL_FROM_BINDIR));
    const bool english = language == Translations::Language::English;
    return QDir::cleanPath(
        folder + (english ? QStringLiteral("/manual-en.html") : QStringLiteral("/index.html")));
}
