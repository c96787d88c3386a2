#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

// What each folder of src/ may include. A rule names a folder and the folders
// (or single headers) its files must not include; an include is written from
// src/, so its first path segments say where it lives.

namespace {

struct Rule
{
    QString folder;           // "widgets/"
    QStringList forbidden;    // "services/", "acc_config.h"
};

const QList<Rule> &rules()
{
    static const QList<Rule> all = {
        // The page kit holds module-free pieces only.
        {QStringLiteral("widgets/"),
         {QStringLiteral("screens/"), QStringLiteral("data/"), QStringLiteral("domain/"), QStringLiteral("services/"),
          QStringLiteral("printing/")}},
        // The look: colours, fonts, icons and style, below every widget of the kit.
        {QStringLiteral("theme/"),
         {QStringLiteral("widgets/"), QStringLiteral("screens/"), QStringLiteral("printing/")}},
        // Printing serves every module and owns its preview; no screen is below it.
        {QStringLiteral("printing/"), {QStringLiteral("screens/")}},
        // The service library: nothing with a screen, and core takes the address as a value.
        {QStringLiteral("core/"),
         {QStringLiteral("acc_config.h"), QStringLiteral("services/"), QStringLiteral("models/"),
          QStringLiteral("domain/"), QStringLiteral("data/")}},
    };
    return all;
}

// Folders of the service library: none of them includes anything with a screen.
const QStringList kServiceFolders = {QStringLiteral("core/"), QStringLiteral("services/"), QStringLiteral("models/"),
                                     QStringLiteral("domain/"), QStringLiteral("data/")};
const QStringList kScreenFolders = {QStringLiteral("widgets/"), QStringLiteral("screens/"),
                                    QStringLiteral("printing/"), QStringLiteral("l10n/"), QStringLiteral("theme/"),
                                    QStringLiteral("utils/")};

bool isUnder(const QString &path, const QString &folderOrFile)
{
    return folderOrFile.endsWith(QLatin1Char('/')) ? path.startsWith(folderOrFile) : path == folderOrFile;
}

// A module's folder includes its own files and what lies below the modules,
// never another module's; nothing outside the modules includes one (what two
// modules share lives in the kit or in screens/shared/).
bool crossesModules(const QString &file, const QString &target)
{
    static const QString modules = QStringLiteral("screens/modules/");
    if (!target.startsWith(modules))
        return false;
    const QString area = target.section(QLatin1Char('/'), 2, 2);
    return area.isEmpty() || !file.startsWith(modules + area + QLatin1Char('/'));
}

// Every include of a source below `root`, as "file: include" (both from `root`),
// that breaks a rule.
QStringList breaches(const QString &root)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QStringList found;
    const QDir base(root);
    QDirIterator files(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = base.relativeFilePath(files.next());
        QFile source(files.filePath());
        if (!source.open(QIODevice::ReadOnly))
            return {file + QStringLiteral(": unreadable")};
        const QString text = QString::fromUtf8(source.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QString target = match.next().captured(1);
            bool broken = false;
            for (const Rule &rule : rules()) {
                if (!file.startsWith(rule.folder))
                    continue;
                for (const QString &forbidden : rule.forbidden)
                    broken = broken || isUnder(target, forbidden);
            }
            for (const QString &below : kServiceFolders) {
                if (!file.startsWith(below))
                    continue;
                for (const QString &above : kScreenFolders)
                    broken = broken || isUnder(target, above);
            }
            broken = broken || crossesModules(file, target);
            if (broken)
                found.append(file + QStringLiteral(": ") + target);
        }
    }
    found.sort();
    return found;
}

void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TstAccLayers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsEachKindOfBreach()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path();
        write(root + "/widgets/acc_a.h", "#pragma once\n#include \"widgets/acc_b.h\"\n#include <QWidget>\n");
        write(root + "/widgets/acc_a.cpp", "#include \"widgets/acc_a.h\"\n  #  include \"services/acc_api.h\"\n"
                                           "#include \"screens/modules/x/acc_x.h\"\n#include \"printing/acc_p.h\"\n");
        write(root + "/printing/acc_p.cpp", "#include \"printing/acc_p.h\"\n#include \"screens/acc_s.h\"\n"
                                            "#include \"widgets/acc_a.h\"\n");
        write(root + "/core/acc_c.cpp", "#include \"acc_config.h\"\n#include \"core/acc_d.h\"\n");
        write(root + "/models/acc_m.cpp", "#include \"core/acc_d.h\"\n#include \"theme/acc_t.h\"\n");
        write(root + "/theme/acc_t.cpp", "#include \"theme/acc_t.h\"\n#include \"widgets/acc_a.h\"\n");
        write(root + "/screens/acc_s.cpp", "#include \"services/acc_api.h\"\n#include \"acc_config.h\"\n");
        write(root + "/screens/modules/cash/acc_c.cpp",
              "#include \"screens/modules/cash/acc_c.h\"\n#include \"screens/shared/acc_sh.h\"\n"
              "#include \"screens/modules/cashier/acc_k.h\"\n#include \"screens/modules/inventory/acc_i.h\"\n");
        write(root + "/screens/shared/acc_sh.cpp", "#include \"screens/acc_s.h\"\n"
                                                  "#include \"screens/modules/cash/acc_c.h\"\n");

        const QStringList expected = {
            "core/acc_c.cpp: acc_config.h",
            "models/acc_m.cpp: theme/acc_t.h",
            "printing/acc_p.cpp: screens/acc_s.h",
            "screens/modules/cash/acc_c.cpp: screens/modules/cashier/acc_k.h",
            "screens/modules/cash/acc_c.cpp: screens/modules/inventory/acc_i.h",
            "screens/shared/acc_sh.cpp: screens/modules/cash/acc_c.h",
            "theme/acc_t.cpp: widgets/acc_a.h",
            "widgets/acc_a.cpp: printing/acc_p.h",
            "widgets/acc_a.cpp: screens/modules/x/acc_x.h",
            "widgets/acc_a.cpp: services/acc_api.h",
        };
        QCOMPARE(breaches(root), expected);
    }

    void sourcesKeepTheirLayers()
    {
        const QString root = qEnvironmentVariable("ACC_SOURCE_DIR");
        QVERIFY2(QFileInfo(root + QStringLiteral("/widgets/acc_list_page.h")).exists(),
                 "ACC_SOURCE_DIR does not name the source folder");

        const QStringList found = breaches(root);
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("includes across the layers:\n") + found.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TstAccLayers)
#include "tst_acc_layers.moc"
