// The program and hourloom-cli on a server, through the module they load: the
// database button, and the commands that set a server up and move a file onto it.
#include "Records.h"
#include "ServerTest.h"
#include "SetupForms.h"
#include "SetupTexts.h"
#include "TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProcess>

using namespace servertest;

class TestServerMode : public QObject {
    Q_OBJECT
    TestEnvironment env;

    // Runs hourloom-cli: true when it ends with `code` and says `says`.
    bool cli(const QStringList& arguments, int code, const QString& says = {}) {
        QProcess process;
        process.setEnvironment(QProcess::systemEnvironment() << "HOURLOOM_NOW=2026-03-11T12:00");
        process.start(HL_CLI_PATH, arguments);
        process.waitForFinished(120000);
        const QString output = process.readAllStandardOutput() + process.readAllStandardError();
        if (process.exitCode() == code && output.contains(says))
            return true;
        qWarning("%s: %d %s", qPrintable(arguments.join(' ')), process.exitCode(),
                 qPrintable(output));
        return false;
    }

private slots:
    // The user's own server is left by choosing a file; the computer's stays.
    void databaseButtonLeavesOnlyTheUsersOwnServer() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, env.path("user"));
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, env.path("system"));
        env.settingsStore = std::make_unique<Settings>();
        services().settings = env.settingsStore.get();
        env.settingsStore->setText(keys::Server, urlFor("srvmode"));
        env.state.gServer = urlFor("srvmode");
        env.windows.factories[Form::Setup] = [] { return createFrmSetup(); };
        auto* database = env.windows.show(Form::Setup)->findChild<QAbstractButton*>("cmdDatabase");
        database->click(); // asks for a file, and none is chosen
        QSettings(env.path("system/hourloom/hourloom.ini"), QSettings::IniFormat)
            .setValue("frmSetup/Server", urlFor("srvmode"));
        database->click();
        QCOMPARE(env.prompts.texts(),
                 QStringList({setup_text::databaseUseQuestion(),
                              "Hourloom records on the database srvmode on server this computer.\r"
                              "The administrator of this computer set it up; ask them to use a "
                              "database file instead."}));
    }

    void commandLine() {
        const QString team = freshDatabase("srvcli");
        QVERIFY(cli({"server", "init", team}, 0, "holds Hourloom's tables"));
        const QStringList add{"--database", team, "server", "add-employee"};
        QVERIFY(cli(add + QStringList{"sm_kim", "--name", "kim"}, 0, "records as kim on"));
        QVERIFY(cli(add + QStringList{"sm_lee", "--name", "Lee", "--lead"}, 0, "as a lead"));

        // A team's file moves once: a record of kim's and 100,000 of ten more
        // employees, two of them differing only in case, some crossing midnight.
        store::Database& file = env.openNewDatabase();
        const QStringList employees{"Pat", "pat", "Lee", "O'Neil \\ the second", "Zoë", "Mo", "Ana",
                                    "Bo",  "Cy",  "Di"};
        store::writeTransaction(file, [&](store::Transaction& transaction) {
            for (int n = 0; n < 100'000; ++n) {
                const QDateTime begin =
                    QDateTime(QDate(2025, 1, 6), QTime(7, 0)).addSecs(n * 317LL);
                const QDateTime end = begin.addSecs(60 * (1 + n % 120) + n % 7);
                store::insertRecord(transaction,
                                    {end, begin, end, n % 13, QString("Client %1").arg(n % 13),
                                     n % 5, QString("Work %1").arg(n % 5), employees[n % 10]});
            }
            const QDateTime begin(QDate(2026, 3, 2), QTime(9, 0));
            store::insertRecord(
                transaction, {begin, begin, begin.addSecs(3600), 10, "Acme", 7, "Design", "kim"});
            file.exec("INSERT INTO tblClient VALUES (10, 'Acme'), (2, 'Tab\tand \\ back'), "
                      "(3, 'Zoë'); INSERT INTO tblWork VALUES (7, 'Design'), (2, 'Code')");
        });
        const QString path = env.state.gDataBaseLoc;
        // Without its module the address is named, but not its password.
        qputenv("HOURLOOM_SERVER_MODULE", "/nonexistent/hourloom-server.so");
        QVERIFY(cli({"migrate", path, "postgresql://kim:secret@127.0.0.1/team?password=secret"}, 3,
                    "Cannot open postgresql://kim@127.0.0.1/team: the server backend of Hourloom "
                    "cannot be loaded"));
        qunsetenv("HOURLOOM_SERVER_MODULE");
        QVERIFY(cli({"migrate", path, urlFor("srvcli", "sm_kim")}, 3,
                    "Only the administrator who laid down the tables (server init) can move a "
                    "file onto the database srvcli on server this computer."));
        // A server that changes what it is given is caught before anything stays.
        store::server::Connection server(team);
        server.execScript(
            "CREATE FUNCTION shift() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN NEW.EndTime := "
            "NEW.EndTime + interval '1 second'; RETURN NEW; END $$; CREATE TRIGGER shift BEFORE "
            "INSERT ON tblTimeSheet FOR EACH ROW EXECUTE FUNCTION shift()");
        QVERIFY(cli({"migrate", path, team}, 1, "does not match the file for"));
        server.execScript("DROP TRIGGER shift ON tblTimeSheet");
        QVERIFY(cli({"migrate", path, team}, 0,
                    "Copied 100001 records of 11 employees, 3 clients and 2 work codes"));
        store::server::PgStore onServer(team);
        for (const auto table : {store::CodeTable::Client, store::CodeTable::Work})
            QCOMPARE(onServer.codeEntries(table), env.state.gDataBase->codeEntries(table));
        QVERIFY(cli({"migrate", path, team}, 1, "already holds 100001 records"));

        // Connecting writes the user's setting; the commands then work there.
        QVERIFY(cli({"server", "connect", urlFor("srvcli", "sm_kim")}, 0, "as kim"));
        QVERIFY(cli({"track", "Acme", "Design", "--from", "10:00", "--to", "11:00"}, 0));
        QVERIFY(cli({"report", "--employee", "Lee"}, 1,
                    "The database srvcli on server this computer shows you only the records of "
                    "kim; those of Lee only to a lead."));
        QVERIFY(cli({"compact"}, 1,
                    "The database srvcli on server this computer maintains itself: PostgreSQL "
                    "gives back the space of deleted records on its own. Only its administrator "
                    "compacts it by hand."));
        QVERIFY(cli({"--database", urlFor("srvcli", "sm_lee"), "--employee", "Kim", "report",
                     "--from", "2026-03-01", "--to", "2026-03-31", "--format", "csv"},
                    0, "10,\"Acme\",7,\"Design\",\"2HRs 0Mins\",\"Kim\""));
    }
};

HL_SERVER_TEST_MAIN(TestServerMode, QApplication) // the windows need widgets
#include "test_server_mode.moc"
