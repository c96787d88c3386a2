#include "core/acc_api_exception.h"
#include "services/acc_api.h"
#include "support/acc_service_bench.h"

#include <QtTest>

#include <memory>

namespace {

const QByteArray kLoginPath = "/api/v1/accounting/auth/login";
const QByteArray kLogoutPath = "/api/v1/accounting/auth/logout";
const QByteArray kBootPath = "/api/v1/accounting/bootstrap";

// The view points into the byte array without copying it, so the array has to live until the parse
// returns.
AccJson parsed(const QByteArray &json)
{
    return accJsonParse(std::string_view(json.constData(), size_t(json.size())));
}

// Turns JSON into compact text, so that a comparison also covers the order of keys and a mismatch
// is readable in the test log.
QByteArray dumped(const AccJson &json)
{
    return QByteArray::fromStdString(json.dump());
}

// The token the facade would send now: the Authorization header of a boot
// request, or empty when the client refused to send one (signed out).
QByteArray authorizationNow(AccApi &api, AccStandin &standin)
{
    // An empty object is enough of an answer: it names no actor, so the probe leaves the known
    // name as it was.
    standin.scriptJson("GET", kBootPath, AccJson::object());
    // Counted before the call to tell a refusal by the client, which sends nothing, from one by
    // the service.
    const int before = standin.requestsTo(kBootPath);
    try {
        accRunTask(api.bootstrap());
    } catch (const AccApiException &e) {
        // Swallows just the client's own refusal: status 401, its sign-in message and an unchanged
        // request count. A 401 that came from the service would have raised the count and is
        // thrown on, as is every other failure, so an empty result reliably means signed out.
        if (e.statusCode() != 401 || e.message() != QStringLiteral("يجب تسجيل الدخول")
            || standin.requestsTo(kBootPath) != before)
            throw;
        return {};
    }
    return standin.last().header("Authorization");
}

// Lets a test start the boot request and go on while it is under way, which accRunTask would not
// allow. The flag is set after the answer has been handled and stays false if the call throws.
// Both the facade and the flag must outlive the coroutine.
QCoro::Task<> loadBoot(AccApi &api, bool *done)
{
    co_await api.bootstrap();
    *done = true;
}

void signIn(AccApi &api, AccStandin &standin, const AccJson &answer)
{
    standin.scriptJson("POST", kLoginPath, answer);
    accRunTask(api.login(QStringLiteral("sara"), QStringLiteral("pw")));
}

} // namespace

// Holds the tests of signing in, signing out and the boot summary. Qt Test calls init and cleanup
// around each data row, so a row may stop the service or leave a token behind without touching the
// next.
class TstAuthApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Signed out from the start: a token set up by the bench would hide whether the sign-in
        // under test brought its own.
        m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.signedIn = false});
        m_standin = &m_bench->standin();
        m_api = &m_bench->api();
    }

    void cleanup()
    {
        // The two pointers are borrowed from the bench, so they are cleared before it is destroyed
        // and never dangle between rows.
        m_api = nullptr;
        m_standin = nullptr;
        m_bench.reset();
    }

    void loginSendsTheBodyWithoutTokenOrLanguage_data()
    {
        QTest::addColumn<QString>("loginId");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("body");
        // The login is trimmed and sent twice, as login and as email, while the password keeps its
        // trailing blank: "s3cret " arrives with the space.
        QTest::newRow("blanks around the login, trailing blank in the password")
            << QStringLiteral("  owner@diwan.test ") << QStringLiteral("s3cret ")
            << QByteArray("{\"login\":\"owner@diwan.test\",\"email\":\"owner@diwan.test\",\"password\":\"s3cret \",\"device_name\":\"Windows Accounting\"}");
        // Tab and newline around the name count as blanks and go. A password made of two blanks is
        // still a password and is sent as it is.
        QTest::newRow("staff name in Arabic, password of blanks kept")
            << QStringLiteral("\tأحمد علي\n") << QStringLiteral("  ")
            << QByteArray("{\"login\":\"أحمد علي\",\"email\":\"أحمد علي\",\"password\":\"  \",\"device_name\":\"Windows Accounting\"}");
        // Two levels of escaping meet here: the user types a"b, the JSON text holds a\"b, and the
        // C++ literal doubles that once more.
        QTest::newRow("quotes and backslashes are escaped, not cut")
            << QStringLiteral("a\"b") << QStringLiteral("p\\w\"")
            << QByteArray("{\"login\":\"a\\\"b\",\"email\":\"a\\\"b\",\"password\":\"p\\\\w\\\"\",\"device_name\":\"Windows Accounting\"}");
    }
    void loginSendsTheBodyWithoutTokenOrLanguage()
    {
        QFETCH(QString, loginId);
        QFETCH(QString, password);
        QFETCH(QByteArray, body);
        // A token left from before and a request language must not leak into the sign-in.
        accRunTask(m_api->saveToken(QStringLiteral("earlier")));
        m_api->setRequestLocale(QStringLiteral("ku"));
        m_standin->scriptJson("POST", kLoginPath, {{"token", "t"}});

        accRunTask(m_api->login(loginId, password));

        // Saving a token and setting the language send nothing by themselves, so the sign-in is
        // the one request recorded.
        QCOMPARE(m_standin->count(), 1);
        const AccRecordedRequest &sent = m_standin->last();
        QCOMPARE(sent.verb, QByteArray("POST"));
        QCOMPARE(sent.target, kLoginPath);
        QCOMPARE(dumped(sent.json()), body); // the key order counts too
        // The earlier token is still stored at this point; the sign-in has to leave it out of its
        // headers.
        QVERIFY(!sent.hasHeader("Authorization"));
        QVERIFY(!sent.hasHeader("X-Acc-Locale"));
        QCOMPARE(sent.header("Accept"), QByteArray("application/json"));
    }

    void loginKeepsTheTokenOfTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("authorization"); // empty: signed out afterwards
        QTest::addColumn<QString>("name");             // null: none
        QTest::addColumn<QString>("tokenType");
        // Token and name are both trimmed: "  tok-1 \n" is sent as "Bearer tok-1" and " Sara " is
        // kept as "Sara".
        QTest::newRow("token with blanks, actor")
            << QByteArray("{\"token\":\"  tok-1 \\n\",\"actor\":{\"name\":\" Sara \"}}") << QByteArray("Bearer tok-1")
            << QStringLiteral("Sara") << QStringLiteral("Bearer");
        // The result reports Custom, yet the header still starts with Bearer.
        QTest::newRow("token type of the answer is only kept")
            << QByteArray("{\"token\":\"t2\",\"token_type\":\"Custom\",\"actor\":{\"name\":\"Omar\"}}")
            << QByteArray("Bearer t2") << QStringLiteral("Omar") << QStringLiteral("Custom");
        // The sign-in succeeds and the name is taken over, but with no token the next request is
        // refused by the client. The missing type reads as Bearer.
        QTest::newRow("no token: signed in without one")
            << QByteArray("{\"actor\":{\"name\":\"Sara\"},\"restaurant\":{\"name\":\"Diwan\"}}") << QByteArray()
            << QStringLiteral("Sara") << QStringLiteral("Bearer");
        QTest::newRow("null token") << QByteArray("{\"token\":null}") << QByteArray() << QString()
                                    << QStringLiteral("Bearer");
        // Trimming leaves nothing, so three blanks count as no token, the same as null.
        QTest::newRow("token of blanks") << QByteArray("{\"token\":\"   \"}") << QByteArray() << QString()
                                         << QStringLiteral("Bearer");
        QTest::newRow("no actor") << QByteArray("{\"token\":\"t3\"}") << QByteArray("Bearer t3") << QString()
                                  << QStringLiteral("Bearer");
    }
    void loginKeepsTheTokenOfTheAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, authorization);
        QFETCH(QString, name);
        QFETCH(QString, tokenType);
        m_standin->scriptJson("POST", kLoginPath, parsed(answer));

        const LoginResult result = accRunTask(m_api->login(QStringLiteral("sara"), QStringLiteral("pw")));

        QCOMPARE(result.tokenType(), tokenType);
        // The result gives back the answer unchanged, with the blanks that token and name lose
        // elsewhere.
        QCOMPARE(dumped(result.toJson()), dumped(parsed(answer)));
        QCOMPARE(m_api->createdByName().value_or(QString()), name);
        // QString compares null and empty as equal, so the line above cannot tell a missing name
        // from an empty one. This check does, through the null string in the row.
        QCOMPARE(m_api->createdByName().has_value(), !name.isNull());
        // Comes last because it sends a boot request of its own, which would otherwise be the
        // latest one recorded.
        QCOMPARE(authorizationNow(*m_api, *m_standin), authorization);
    }

    void loginReadsTheActorAndRestaurant()
    {
        // Mixes well-typed values with loose ones, an id as text and permissions that are not
        // strings, to show how each is read.
        m_standin->scriptJson("POST", kLoginPath,
                              parsed("{\"token\":\"t\",\"device_name\":\"Windows Accounting\","
                "\"actor\":{\"name\":\"Sara\",\"role\":\"owner\",\"permissions\":[\"acc.purchases\",7,null]},"
                "\"restaurant\":{\"id\":\"12\",\"name\":\"Diwan\",\"slug\":\"diwan\",\"logo\":null,\"business_type\":\"cafe\"}}"));
        const LoginResult result = accRunTask(m_api->login(QStringLiteral("sara"), QStringLiteral("pw")));
        QCOMPARE(result.token(), std::optional<QString>(QStringLiteral("t")));
        QCOMPARE(result.deviceName(), QStringLiteral("Windows Accounting"));
        QCOMPARE(result.actor().role(), std::optional<QString>(QStringLiteral("owner")));
        // Entries that are not strings are kept as their text instead of being dropped: 7 becomes
        // "7" and null becomes "null".
        QCOMPARE(result.actor().permissions(), QStringList({"acc.purchases", "7", "null"}));
        // The id came as the text "12" and is read as a number.
        QCOMPARE(result.restaurant().id(), std::optional<qint64>(12));
        QCOMPARE(result.restaurant().name(), QStringLiteral("Diwan"));
        // A JSON null gives an empty optional, not an empty string.
        QCOMPARE(result.restaurant().logo(), std::nullopt);
        QCOMPARE(result.restaurant().businessType(), std::optional<QString>(QStringLiteral("cafe")));
    }

    void laterAnswersKeepOrReplaceTheName_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("name");
        // The rule behind these rows is that a name is replaced by a usable new one and otherwise
        // stays, for a second sign-in and for a boot summary alike.
        QTest::newRow("sign-in, blank name") << kLoginPath << QByteArray("{\"actor\":{\"name\":\"  \"}}")
                                             << QStringLiteral("Sara");
        QTest::newRow("sign-in, no actor") << kLoginPath << QByteArray("{}") << QStringLiteral("Sara");
        // An actor that is plain text is treated as no actor; "Omar" is not taken for the name.
        QTest::newRow("sign-in, actor not an object") << kLoginPath << QByteArray("{\"actor\":\"Omar\"}")
                                                      << QStringLiteral("Sara");
        QTest::newRow("sign-in, new name") << kLoginPath << QByteArray("{\"actor\":{\"name\":\"Omar\"}}")
                                           << QStringLiteral("Omar");
        QTest::newRow("boot, blank name") << kBootPath << QByteArray("{\"actor\":{\"name\":\"\\t\"}}")
                                          << QStringLiteral("Sara");
        QTest::newRow("boot, name null") << kBootPath << QByteArray("{\"actor\":{\"name\":null}}")
                                         << QStringLiteral("Sara");
        QTest::newRow("boot, no actor") << kBootPath << QByteArray("{}") << QStringLiteral("Sara");
        // The name from a boot summary is trimmed too, so " Omar " replaces Sara as "Omar".
        QTest::newRow("boot, new name") << kBootPath << QByteArray("{\"actor\":{\"name\":\" Omar \"}}")
                                        << QStringLiteral("Omar");
    }
    void laterAnswersKeepOrReplaceTheName()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, answer);
        QFETCH(QString, name);
        // Sets the name that the second answer may replace, and the token without which the boot
        // rows would be refused before sending.
        signIn(*m_api, *m_standin, {{"token", "t"}, {"actor", {{"name", "Sara"}}}});
        QCOMPARE(m_api->createdByName(), std::optional<QString>(QStringLiteral("Sara")));

        m_standin->scriptJson(path == kLoginPath ? "POST" : "GET", path, parsed(answer));
        if (path == kLoginPath)
            accRunTask(m_api->login(QStringLiteral("sara"), QStringLiteral("pw")));
        else
            accRunTask(m_api->bootstrap());

        QCOMPARE(m_api->createdByName(), std::optional<QString>(name));
    }

    void refusedLoginChangesNothing()
    {
        // A first sign-in that works gives the refused one something it could wrongly wipe: the
        // token t1 and the name Sara.
        signIn(*m_api, *m_standin, {{"token", "t1"}, {"actor", {{"name", "Sara"}}}});
        m_standin->script("POST", kLoginPath,
                          AccStandinReply::json(422, {{"message", "بيانات الدخول غير صحيحة"},
                                                      {"errors", {{"login", {"x"}}}}}));
        try {
            accRunTask(m_api->login(QStringLiteral("sara"), QStringLiteral("wrong")));
            // Without this line a sign-in that wrongly succeeds would skip the catch block and go
            // unnoticed here.
            QFAIL("a refused sign-in must fail");
        } catch (const AccApiException &e) {
            QCOMPARE(e.statusCode(), 422);
            // The exception carries the message of the service's answer, not a text made up by the
            // client.
            QCOMPARE(e.message(), QStringLiteral("بيانات الدخول غير صحيحة"));
        }
        QCOMPARE(m_api->createdByName(), std::optional<QString>(QStringLiteral("Sara")));
        // The first token is still the one sent, so a mistyped password does not end a running
        // session.
        QCOMPARE(authorizationNow(*m_api, *m_standin), QByteArray("Bearer t1"));
    }

    void logoutAlwaysSignsOutLocally_data()
    {
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<QString>("service"); // "ok", "error" or "down"
        QTest::addColumn<int>("logoutRequests");
        QTest::newRow("signed in") << true << QStringLiteral("ok") << 1;
        QTest::newRow("service refuses") << true << QStringLiteral("error") << 1;
        QTest::newRow("service down") << true << QStringLiteral("down") << 0;
        // With no token there is no session at the service to end, so the sign-out stays local.
        QTest::newRow("no token: nothing sent") << false << QStringLiteral("ok") << 0;
    }
    void logoutAlwaysSignsOutLocally()
    {
        QFETCH(bool, withToken);
        QFETCH(QString, service);
        QFETCH(int, logoutRequests);
        // A sign-in answer without a token names the actor but leaves no token.
        AccJson answer = {{"actor", {{"name", "Sara"}}}};
        // The token is added just for the rows that need one; the name is set either way, so that
        // its removal can be checked in each row.
        if (withToken)
            answer["token"] = "t1";
        signIn(*m_api, *m_standin, answer);
        QCOMPARE(m_api->createdByName(), std::optional<QString>(QStringLiteral("Sara")));

        // The error row gets a 500 for the sign-out; the others get a normal answer ready.
        if (service == QLatin1String("error"))
            m_standin->script("POST", kLogoutPath, AccStandinReply::message(500, QStringLiteral("boom")));
        else
            m_standin->scriptJson("POST", kLogoutPath, {{"message", "ok"}});
        // Stopped after the sign-in, which still needed the service to hand out the token.
        if (service == QLatin1String("down"))
            m_standin->stop();

        // Not wrapped in a try block on purpose: neither the 500 nor an unreachable service may
        // come out of the sign-out as an exception, and one that did would fail the row.
        accRunTask(m_api->logout());

        QCOMPARE(m_api->createdByName(), std::nullopt);
        if (service == QLatin1String("down")) { // the next request must fail as signed out, not as unreachable
            try {
                accRunTask(m_api->bootstrap());
                QFAIL("signed out: the boot summary must be refused");
            } catch (const AccApiException &e) {
                // A 401 with the service stopped can come from the client alone, which shows that
                // the token is gone.
                QCOMPARE(e.statusCode(), 401);
            }
            // The stopped service cannot answer the probe below, so this row ends here.
            return;
        }
        QCOMPARE(m_standin->requestsTo(kLogoutPath), logoutRequests);
        if (logoutRequests) {
            const AccRecordedRequest &sent = m_standin->last();
            // The token is still attached to the sign-out request, so that the service knows which
            // session to end, although it is forgotten locally afterwards.
            QCOMPARE(sent.header("Authorization"), QByteArray("Bearer t1"));
            QCOMPARE(dumped(sent.json()), QByteArray("{}"));
        }
        QCOMPARE(authorizationNow(*m_api, *m_standin), QByteArray());
    }

    // A boot summary answered after the sign-out names nobody.
    void lateBootSummaryNamesNobody()
    {
        // Sara signs in, a boot summary naming Omar is requested and held, Sara signs out, and
        // then the summary arrives. If its name were taken over, records could be credited to
        // somebody who is no longer signed in.
        signIn(*m_api, *m_standin, {{"token", "t1"}, {"actor", {{"name", "Sara"}}}});
        m_standin->script("GET", kBootPath, AccStandinReply::json(200, {{"actor", {{"name", "Omar"}}}}).heldBack());
        bool loaded = false;
        // The returned task is dropped: a QCoro coroutine starts at once and goes on without its
        // task object.
        loadBoot(*m_api, &loaded);
        // The request must have reached the service before the sign-out starts; sent later, it
        // would be refused for want of a token and the late answer would never occur.
        QVERIFY(accWaitUntil([this] { return m_standin->heldCount() == 1; }));
        m_standin->scriptJson("POST", kLogoutPath, {{"message", "ok"}});
        accRunTask(m_api->logout());
        QCOMPARE(m_api->createdByName(), std::nullopt);

        QCOMPARE(m_standin->releaseHeld(), 1);
        // Releasing only lets the answer go; the coroutine needs the event loop to receive and
        // handle it.
        QVERIFY(m_bench->settle());
        // The late answer is no error for its caller: the call ends normally, and just the name in
        // it is ignored.
        QVERIFY(loaded);
        QCOMPARE(m_api->createdByName(), std::nullopt);

        // While the same sign-in holds, the summary's name is kept.
        signIn(*m_api, *m_standin, {{"token", "t2"}, {"actor", {{"name", "Sara"}}}});
        m_standin->scriptJson("GET", kBootPath, {{"actor", {{"name", "Omar"}}}});
        accRunTask(m_api->bootstrap());
        QCOMPARE(m_api->createdByName(), std::optional<QString>(QStringLiteral("Omar")));
    }

    void bootstrapReadsTheSummary_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("restaurant");
        QTest::addColumn<QStringList>("permissions");
        // Invalid variants mean that the value is expected to be absent, which a plain number
        // could not express.
        QTest::addColumn<QVariant>("items");
        QTest::addColumn<QVariant>("stockLines");
        QTest::addColumn<QVariant>("cashBalance");
        QTest::addColumn<QString>("cashCurrency");
        QTest::addColumn<QStringList>("modules");
        // Numbers may come as text or with a fraction: items "12" reads as 12, stock_lines 40.9 is
        // cut to 40, and the balance "1500.25" becomes 1500.25. The permissions come from the top
        // level, not from the actor, whose acc.cash does not show up.
        QTest::newRow("full") << QByteArray("{"
                "\"restaurant\":{\"id\":4,\"name\":\"Diwan\"},"
                "\"actor\":{\"name\":\"Omar\",\"permissions\":[\"acc.cash\"]},"
                "\"permissions\":[\"acc.manage\",7],"
                "\"summary\":{\"items\":\"12\",\"units\":3,\"warehouses\":2,\"suppliers\":5,\"expense_types\":1,\"stock_lines\":40.9},"
                "\"cash\":{\"name\":\"Main\",\"balance\":\"1500.25\",\"currency_code\":\"IQD\"},"
                "\"modules\":[{\"key\":\"purchases\",\"label\":\"Purchases\"},{\"key\":\"cash\"}]}")
                              << QStringLiteral("Diwan") << QStringList({"acc.manage", "7"}) << QVariant(12LL)
                              << QVariant(40LL) << QVariant(1500.25) << QStringLiteral("IQD")
                              << QStringList({"purchases", "cash"});
        // A cash value of 5 is no object and counts as no cash at all. In the module list 3 and
        // null are skipped, which leaves reports.
        QTest::newRow("missing blocks") << QByteArray("{\"cash\":5,\"modules\":[3,{\"key\":\"reports\"},null]}")
                                        << QString() << QStringList() << QVariant() << QVariant() << QVariant()
                                        << QString() << QStringList({"reports"});
        // Wrong shapes read as empty instead of failing: a list gives no summary values, and a
        // bare string is not taken as a list of one permission.
        QTest::newRow("summary not an object") << QByteArray("{\"summary\":[1,2],\"permissions\":\"acc.manage\"}")
                                               << QString() << QStringList() << QVariant() << QVariant()
                                               << QVariant() << QString() << QStringList();
    }
    void bootstrapReadsTheSummary()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, restaurant);
        QFETCH(QStringList, permissions);
        QFETCH(QVariant, items);
        QFETCH(QVariant, stockLines);
        QFETCH(QVariant, cashBalance);
        QFETCH(QString, cashCurrency);
        QFETCH(QStringList, modules);
        // Turns an optional into a variant, invalid when empty, so that absent and present values
        // go through the same comparison.
        const auto asVariant = [](auto value) { return value ? QVariant::fromValue(*value) : QVariant(); };
        // The token is stored directly, without a sign-in; without one the client would refuse to
        // ask for the summary.
        accRunTask(m_api->saveToken(QStringLiteral("t")));
        m_standin->scriptJson("GET", kBootPath, parsed(answer));

        const BootstrapResult result = accRunTask(m_api->bootstrap());

        QCOMPARE(m_standin->last().target, kBootPath);
        QCOMPARE(m_standin->last().header("Authorization"), QByteArray("Bearer t"));
        QCOMPARE(result.restaurant().name(), restaurant);
        QCOMPARE(result.permissions(), permissions);
        QCOMPARE(asVariant(result.summary().items()), items);
        QCOMPARE(asVariant(result.summary().stockLines()), stockLines);
        const std::optional<AccBootstrapCash> cash = result.cash();
        // The expected balance also says whether a cash block is expected: an invalid variant
        // means none.
        QCOMPARE(cash.has_value(), cashBalance.isValid());
        if (cash) {
            QCOMPARE(asVariant(cash->balance()), cashBalance);
            QCOMPARE(cash->currencyCode().value_or(QString()), cashCurrency);
        }
        QStringList keys;
        // A module without a key would appear as an empty string and break the comparison, so it
        // cannot slip through.
        for (const AccModuleEntry &module : result.modules())
            keys << module.key().value_or(QString());
        QCOMPARE(keys, modules);
        // The raw answer survives whole, including the parts that the getters skip or convert.
        QCOMPARE(dumped(result.toJson()), dumped(parsed(answer)));
    }

private:
    std::unique_ptr<AccServiceBench> m_bench;
    AccStandin *m_standin = nullptr;
    AccApi *m_api = nullptr;
};

// No widgets are involved, so a core application is enough; its event loop is what the
// asynchronous calls run on.
QTEST_GUILESS_MAIN(TstAuthApi)
#include "tst_acc_auth_api.moc"
