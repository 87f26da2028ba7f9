// Jet files that are refused: another password, damage of every kind, no Jet file at all, none of our
// tables, a converted file that would replace one. Each is left as it was and nothing new stays behind.
#include "JetTestSupport.h"

#include "ImportSchemas.h"
#include "db/JetReader.h"

#include <QDir>
#include <QRandomGenerator>
#include <functional>

using namespace zq;

namespace {

// Base of the refusal tests. They hand refused() a source, which may lie outside the temporary
// folder, and refused() tries to convert it into target() inside that folder.
class JetRefuse : public zqtest::TempFolderTest {
protected:
    QString target() const { return path(QStringLiteral("Corvane.cfg")); }
    // Converts `source` expecting the failure; checks that the source is unchanged and nothing was added.
    db::JetError refused(const QString& source, db::JetFailure failure) {
        // Both snapshots are taken before the attempt. The folder listing alone would not do,
        // since it shows names and not changed contents, and a checked-in fixture is not in that
        // folder.
        const QByteArray before = zqtest::readBytes(source);
        const QStringList filesBefore = zqtest::filesIn(path(QString()));
        try {
            db::convertJetFile(source, target(), zqtest::databasePassword(), projectImportSchema());
        } catch (const db::JetError& e) {
            // The error is returned after these checks, so that a test can go on to look at its
            // kind and text.
            EXPECT_EQ(e.failure(), failure) << e.text().toStdString();
            EXPECT_EQ(zqtest::readBytes(source), before) << "the file was changed";
            EXPECT_EQ(zqtest::filesIn(path(QString())), filesBefore) << "something was left behind";
            return e;
        }
        // Reached only when the conversion threw nothing. Exceptions other than JetError are not
        // caught here and fail the test through gtest.
        ADD_FAILURE() << "converted " << source.toStdString();
        // The test has already failed at this point; this error only satisfies the return type.
        return db::JetError(db::JetFailure::NotFound, {});
    }
};

TEST_F(JetRefuse, AFileWithAnotherPasswordIsAWrongPassword) {
    const db::JetError e =
        refused(zqtest::jetFixturePath(QStringLiteral("otherpassword.mdb")), db::JetFailure::WrongPassword);
    EXPECT_EQ(e.kind(), db::DbErrorKind::WrongKey);
    // The message may show neither the password the file has nor the one that was tried.
    EXPECT_FALSE(e.text().contains(jetgen::otherPassword()));
    EXPECT_FALSE(e.text().contains(zqtest::databasePassword()));
}

TEST_F(JetRefuse, TheHeaderKeepsEachFixturesPassword) {
    for (const jetgen::Fixture& f : jetgen::fixtures()) {
        // The version and the password are both read from the first 4096 bytes, without opening
        // the file as a database. That is why this works for the fixtures with another password
        // too.
        const QByteArray head = zqtest::readBytes(zqtest::jetFixturePath(f.fileName)).left(4096);
        const db::JetVersion version = f.database.jet3 ? db::JetVersion::Jet3 : db::JetVersion::Jet4;
        EXPECT_EQ(db::jetVersionOf(head), version) << f.fileName.toStdString();
        EXPECT_EQ(db::jetHeaderPassword(head, version), f.database.password) << f.fileName.toStdString();
    }
    // Ties the generator's password to the one the tests open files with. If the two parted,
    // fixtures written with the first would be refused as WrongPassword elsewhere.
    EXPECT_EQ(jetgen::installationPassword(), zqtest::databasePassword());
}

TEST_F(JetRefuse, TheCheckedInDamagedFileIsRefusedWithItsReason) {
    const db::JetError e =
        refused(zqtest::jetFixturePath(QStringLiteral("damaged.mdb")), db::JetFailure::Damaged);
    // Damage has the same kind as a wrong password, so only failure() and the text tell the two
    // apart.
    EXPECT_EQ(e.kind(), db::DbErrorKind::WrongKey);
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("文件已损坏: "))) << e.text().toStdString();
    // The reason names the table in which the damage was met.
    EXPECT_TRUE(e.text().contains(QStringLiteral("MouseAction"))) << e.text().toStdString();
}

// Damage done to a copy of the project fixture, with the generator's layout to find its pages.
TEST_F(JetRefuse, EveryKindOfDamageIsRefused) {
    jetgen::Layout layout;
    // Fills the layout as well, so this has to run before the page size or any page number is
    // taken from it.
    const QByteArray good = jetgen::fixtureBytes(jetgen::fixture(QStringLiteral("project.mdb")), &layout);
    const int size = layout.pageSize;
    // Overwrites one whole page and keeps the file's length. With pages of 4096 bytes, page 2 is
    // bytes 8192 to 12287.
    auto fill = [&](QByteArray& b, int page, char value) {
        b.replace(page * size, size, QByteArray(size, value));
    };
    // Finds the first row slot on a page that has the given flag bit, as an offset into the file,
    // or -1. The row count is the little-endian number at byte 12 of the page, and the slots
    // follow from byte 14, two bytes each: row 2 has its slot at byte 18.
    auto slotOf = [&](const QByteArray& b, int page, int flag) {
        const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + page * size;
        for (int r = 0; r < (p[12] | p[13] << 8); ++r)
            if ((p[14 + 2 * r] | p[15 + 2 * r] << 8) & flag) return page * size + 14 + 2 * r;
        return -1;
    };
    // Each damage function changes the bytes it is given in place, and the last member is the
    // failure the conversion must then report. The functions hold references to the locals above
    // and are called only within this test.
    const struct {
        const char* what;
        std::function<void(QByteArray&)> damage;
        db::JetFailure failure;
    } cases[] = {
        {"cut inside a page", [&](QByteArray& b) { b.chop(1000); }, db::JetFailure::Damaged},
        {"last pages lost", [&](QByteArray& b) { b.chop(3 * size); }, db::JetFailure::Damaged},
        {"catalogue zeroed", [&](QByteArray& b) { fill(b, 2, 0); }, db::JetFailure::Damaged},
        {"table definition overwritten",
         [&](QByteArray& b) { fill(b, layout.definitionPage.value(QStringLiteral("Buttons")), '\xA5'); },
         db::JetFailure::Damaged},
        {"usage map address naming no row",
         [&](QByteArray& b) {
             b[layout.definitionPage.value(QStringLiteral("Buttons")) * size + 55] = '\xFF';
         },
         db::JetFailure::Damaged},
        {"data page zeroed",
         [&](QByteArray& b) { fill(b, layout.dataPages.value(QStringLiteral("Buttons")).front(), 0); },
         db::JetFailure::Damaged},
        {"long-value page zeroed",
         [&](QByteArray& b) { fill(b, layout.longValuePages.value(QStringLiteral("SysPicture")).back(), 0); },
         db::JetFailure::Damaged},
        {"moved row pointing past the end",
         [&](QByteArray& b) {
             const int page = layout.dataPages.value(QStringLiteral("Settings")).front();
             // The flag 0x4000 marks a row that has moved; the low 13 bits of the slot are the
             // row's offset in its page. A slot of 0x4F00 therefore leads to byte 0x0F00 of the
             // page.
             const int slot = slotOf(b, page, 0x4000);
             // Without a moved row there would be nothing to damage and slot would be -1. The
             // ASSERT leaves only this function, not the whole test.
             ASSERT_GT(slot, 0);
             // The casts matter where char is signed: a low byte of 0xF0 would widen to 0xFFFFFFF0
             // and set the offset bits that belong to the high byte.
             const int at = page * size + ((static_cast<unsigned char>(b[slot]) |
                                            static_cast<unsigned char>(b[slot + 1]) << 8) &
                                           0x1FFF);
             // The length is given because the bytes begin with a zero; as a plain string they
             // would be empty, and the call would cut four bytes out of the file. In little-endian
             // order they make 0x7FFFFF00.
             b.replace(at, 4, QByteArray("\x00\xFF\xFF\x7F", 4));
         },
         db::JetFailure::Damaged},
        {"row offset beyond its page",
         [&](QByteArray& b) {
             const int page = layout.dataPages.value(QStringLiteral("MouseAction")).front();
             // Bytes 16 and 17 are the slot of row 1. They become 0x1FFF, an offset of 8191
             // without the moved flag, which lies past the end of a page of 4096 bytes.
             b[page * size + 16] = '\xFF';
             b[page * size + 17] = '\x1F';
         },
         db::JetFailure::Damaged},
        {"header scrambled",
         [&](QByteArray& b) {
             // The bytes before 0x18 stay as they are, among them the format name and the version
             // byte at 0x14. The file is thus still taken for Jet, and the failure is
             // WrongPassword rather than NotJet.
             for (int i = 0x18; i < 0x98; ++i)
                 b[i] = static_cast<char>(b[i] ^ 0x5A);
         },
         db::JetFailure::WrongPassword},
        {"empty file", [&](QByteArray& b) { b.clear(); }, db::JetFailure::NotJet},
        {"a later Access format",
         [&](QByteArray& b) {
             // The new name is exactly 15 characters long, so the bytes after it keep their places
             // and 0x14 is still the version byte.
             b.replace(4, 15, "Standard ACE DB");
             b[0x14] = 2;
         },
         db::JetFailure::NotJet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from the undamaged bytes each time, so that no case inherits the damage of the
        // one before.
        QByteArray bytes = good;
        c.damage(bytes);
        const QString source = path(QStringLiteral("source.mdb"));
        zqtest::writeBytes(source, bytes);
        refused(source, c.failure);
        QFile::remove(source);
    }
}

// Bytes changed at random past the header page, with a fixed seed: every read ends in rows or a refusal.
TEST_F(JetRefuse, RandomlyDamagedFilesAreReadOrRefusedAndNothingWorse) {
    const QString source = path(QStringLiteral("random.mdb"));
    for (const char* name : {"project.mdb", "backup.bak"}) {
        const QByteArray good = zqtest::readBytes(zqtest::jetFixturePath(QString::fromLatin1(name)));
        // Seeded anew for each fixture, so the damage done to one does not depend on the other,
        // and a failing run can be repeated exactly.
        QRandomGenerator rng(17);
        int refusals = 0;
        for (int i = 0; i < 300; ++i) {
            QByteArray bytes = good;
            // Up to eight bytes change in each copy. The lower bound of 4096 spares the header
            // page; the upper bound is exclusive, so the last byte of the file can be hit as well.
            for (int k = 0; k < 8; ++k)
                bytes[rng.bounded(4096, static_cast<int>(bytes.size()))] =
                    static_cast<char>(rng.bounded(256));
            zqtest::writeBytes(source, bytes);
            try {
                // Opened inside the try block, since the constructor may already refuse the file.
                db::JetReader reader(source, zqtest::databasePassword());
                for (const QString& t : reader.tableNames()) {
                    reader.table(t);
                    // The callback ignores the rows; what matters is that reading runs through to
                    // the last of them.
                    reader.readRows(t, [](const db::JetRow&) {});
                }
            } catch (const db::JetError&) {
                // Only JetError counts as a refusal. Any other exception, or a crash, fails the
                // test.
                ++refusals;
            }
        }
        // A changed byte may keep its old value or fall where nothing reads it, so not every copy
        // has to be refused, but some must be.
        EXPECT_GT(refusals, 0) << name;
    }
}

TEST_F(JetRefuse, ADatabaseOfOursIsNoJetFile) {
    const QString ours = path(QStringLiteral("ours.cfg"));
    {
        // The inner scope ends the connection before refused() takes its snapshots, as a live one
        // could still change the file or the folder.
        db::Connection cn;
        cn.create(ours, zqtest::databasePassword());
    }
    refused(ours, db::JetFailure::NotJet);
    EXPECT_EQ(db::jetVersionOfFile(ours), db::JetVersion::None);
}

TEST_F(JetRefuse, AJetFileWithoutAnyOfOurTablesIsNotOurs) {
    // This file is well formed and holds a row; it is refused only because projectImportSchema()
    // knows no table called Orders.
    jetgen::Database db;
    db.created = QDateTime(QDate(2008, 1, 1), QTime(0, 0));
    jetgen::Table t;
    t.name = QStringLiteral("Orders");
    t.columns = {jetgen::Column{QStringLiteral("ID"), jetgen::Type::Int32}};
    t.rows = {jetgen::Row{{1}}};
    db.tables = {t};
    const QString source = path(QStringLiteral("orders.mdb"));
    zqtest::writeBytes(source, jetgen::writeJet(db));
    refused(source, db::JetFailure::NoKnownTables);
}

TEST_F(JetRefuse, InPlaceARefusedFileStaysWhereItWasAndNothingIsKeptBeside) {
    const QString cfg = path(QStringLiteral("Corvane.cfg"));
    const QString kept = cfg + QStringLiteral(".jet");
    // In the third case the file already standing under the kept name causes the refusal. In the
    // others that name is free, and it must still be free afterwards.
    const struct {
        const char* fixture;
        bool keptExists;
        db::JetFailure failure;
    } cases[] = {
        {"damaged.mdb", false, db::JetFailure::Damaged},
        {"otherpassword.mdb", false, db::JetFailure::WrongPassword},
        {"project.mdb", true, db::JetFailure::TargetExists},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QByteArray original = zqtest::readBytes(zqtest::jetFixturePath(QString::fromLatin1(c.fixture)));
        zqtest::writeBytes(cfg, original);
        if (c.keptExists) zqtest::writeBytes(kept, QByteArray("older copy"));
        // Listed after the older copy is written, so that copy counts as present from the start.
        const QStringList before = zqtest::filesIn(path(QString()));
        try {
            db::convertJetFileInPlace(cfg, kept, zqtest::databasePassword(), projectImportSchema());
            ADD_FAILURE() << "converted";
        } catch (const db::JetError& e) {
            EXPECT_EQ(e.failure(), c.failure) << e.text().toStdString();
        }
        EXPECT_EQ(zqtest::readBytes(cfg), original);
        EXPECT_EQ(zqtest::filesIn(path(QString())), before);
        if (c.keptExists) {
            EXPECT_EQ(zqtest::readBytes(kept), QByteArray("older copy"));
        }
        QFile::remove(cfg);
        // A kept file left over would turn a following case into TargetExists.
        QFile::remove(kept);
    }
}

TEST_F(JetRefuse, AMissingFileIsNotFound) {
    const db::JetError e = refused(path(QStringLiteral("missing.mdb")), db::JetFailure::NotFound);
    EXPECT_EQ(e.kind(), db::DbErrorKind::NotFound);
}

TEST_F(JetRefuse, AnExistingFileIsNeverReplaced) {
    zqtest::writeBytes(target(), QByteArray("keep me"));
    refused(zqtest::jetFixturePath(QStringLiteral("start.mdb")), db::JetFailure::TargetExists);
    // refused() compares only the names in the folder, so the target's contents are checked here.
    EXPECT_EQ(zqtest::readBytes(target()), QByteArray("keep me"));
}

TEST(JetRecognise, TheHeaderTellsJet3AndJet4FromEverythingElse) {
    // The other heads are copies of this one with a single field changed, so each case shows one
    // field deciding the answer by itself.
    QByteArray jet4 = zqtest::readBytes(zqtest::jetFixturePath(QStringLiteral("start.mdb"))).left(4096);
    QByteArray jet3 = jet4;
    jet3[0x14] = 0;
    QByteArray ace = jet4;
    ace.replace(4, 15, "Standard ACE DB");
    QByteArray later = jet4;
    later[0x14] = 2;
    QByteArray notPage0 = jet4;
    notPage0[0] = 1;
    // The short head holds bytes 0 to 19 and so ends just before the version byte at 0x14. The
    // SQLite head is given its length, 15 characters and 9 zero bytes, because it would otherwise
    // end at the first zero.
    const struct {
        const char* what;
        QByteArray head;
        db::JetVersion version;
    } cases[] = {
        {"Jet 4", jet4, db::JetVersion::Jet4},
        {"Jet 3", jet3, db::JetVersion::Jet3},
        {"Access 2007", ace, db::JetVersion::None},
        {"a later version byte", later, db::JetVersion::None},
        {"not a header page", notPage0, db::JetVersion::None},
        {"too short", jet4.left(20), db::JetVersion::None},
        {"SQLite", QByteArray("SQLite format 3\0\0\0\0\0\0\0\0\0", 24), db::JetVersion::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::jetVersionOf(c.head), c.version) << c.what;
    EXPECT_EQ(db::jetVersionOfFile(zqtest::jetFixturePath(QStringLiteral("backup.bak"))),
              db::JetVersion::Jet4);
    // A file that cannot be opened gives None and no exception.
    EXPECT_EQ(db::jetVersionOfFile(QStringLiteral("/nonexistent/file.mdb")), db::JetVersion::None);
}

} // namespace
