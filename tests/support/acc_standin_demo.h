#pragma once

#include <QString>

class AccStandin;
class QCommandLineParser;

// The demo data set of the stand-in service, for `scripts/run` and for
// end-to-end tests. Sign in with login "demo" and password "demo1234".
struct AccDemoOptions
{
    QString updatePhase = QStringLiteral("ok"); // answer of the update check: ok, grace or forced
};

inline constexpr const char *kAccDemoLogin = "demo";
inline constexpr const char *kAccDemoPassword = "demo1234";

void accAddDemoOptions(QCommandLineParser &parser);
void accInstallDemoData(AccStandin &standin, const QCommandLineParser &parser);
void accInstallDemoData(AccStandin &standin, const AccDemoOptions &options = {});
