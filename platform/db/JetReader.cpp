// Jet reading on libmdb's page, table-definition and row-cracking routines; rows, long values and text are
// walked here, since libmdb 1.0 mistakes deleted rows for live ones and skips moved ones.
// glib first: mdbtools.h includes it inside extern "C", where its C++ parts do not compile.
#include <glib.h>
#include <mdbtools.h>

#include "JetReader.h"

#include "os/Cp936.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cmath>
#include <cstring>
#include <iconv.h>

namespace zq::db {
namespace {

constexpr int kDeletedRow = 0x8000; // row slot flags of a data page
constexpr int kMovedRow = 0x4000;   // the slot holds a pointer to the row's data on another page
constexpr int kOffsetMask = 0x1FFF;
constexpr int kMaxHops = 16;

[[noreturn]] void damaged(const QString& path, const QString& reason) {
    throw JetError(JetFailure::Damaged, QStringLiteral("文件已损坏: %1（%2）").arg(path, reason));
}

quint32 u32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<quint32>(p[3]) << 24);
}
int u16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}

// The stored size of each fixed type; -1 for the variable ones.
int fixedSize(JetType type) {
    switch (type) {
    case JetType::Bool:
        return 0;
    case JetType::Byte:
        return 1;
    case JetType::Int16:
        return 2;
    case JetType::Int32:
    case JetType::Single:
        return 4;
    case JetType::Money:
    case JetType::Double:
    case JetType::DateTime:
        return 8;
    case JetType::Guid:
        return 16;
    case JetType::Numeric:
        return 17;
    case JetType::Binary:
    case JetType::Text:
    case JetType::LongBinary:
    case JetType::Memo:
        break;
    }
    return -1;
}

bool knownType(int code) {
    return (code >= 0x01 && code <= 0x0C) || code == 0x0F || code == 0x10;
}

// Jet 4 text: UCS-2, or after FF FE a run of one-byte characters where each 0 byte switches between
// one-byte and two-byte characters.
QString jet4Text(const unsigned char* p, int n) {
    std::u16string out;
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        bool oneByte = true;
        for (int i = 2; i < n;) {
            if (p[i] == 0) {
                oneByte = !oneByte;
                ++i;
            } else if (oneByte) {
                out += static_cast<char16_t>(p[i++]);
            } else if (i + 1 < n) {
                out += static_cast<char16_t>(p[i] | (p[i + 1] << 8));
                i += 2;
            } else {
                break;
            }
        }
    } else {
        for (int i = 0; i + 1 < n; i += 2)
            out += static_cast<char16_t>(p[i] | (p[i + 1] << 8));
    }
    return QString::fromStdU16String(out);
}

// Jet 3 text in the file's code page.
QString jet3Text(const unsigned char* p, int n, int codePage) {
    const QByteArray bytes(reinterpret_cast<const char*>(p), n);
    if (codePage == 0 || codePage == 936) return os::fromCp936(bytes);
    iconv_t cd = iconv_open("UTF-16LE", QByteArray("CP" + QByteArray::number(codePage)).constData());
    if (cd == reinterpret_cast<iconv_t>(-1)) return QString::fromLatin1(bytes);
    QByteArray out(n * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.constData());
    char* dst = out.data();
    size_t inLeft = bytes.size(), outLeft = out.size();
    const size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) return QString::fromLatin1(bytes);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(out.constData()),
                              static_cast<qsizetype>((out.size() - outLeft) / 2));
}

// Days since 1899-12-30; a negative day counts back while its fraction still runs forward.
bool jetDate(double value, QDateTime* out) {
    if (!std::isfinite(value) || value < -657434.0 || value > 2958466.0) return false;
    double whole = std::trunc(value);
    qint64 days = static_cast<qint64>(whole);
    qint64 seconds = std::llround(std::fabs(value - whole) * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++days;
    }
    *out = QDateTime(QDate(1899, 12, 30).addDays(days), QTime(0, 0).addSecs(static_cast<int>(seconds)));
    return true;
}

QString guidText(const unsigned char* p) {
    return QString::asprintf("{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", p[3],
                             p[2], p[1], p[0], p[5], p[4], p[7], p[6], p[8], p[9], p[10], p[11], p[12], p[13],
                             p[14], p[15]);
}

struct TableDefFree {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
using TableDef = std::unique_ptr<MdbTableDef, TableDefFree>;

} // namespace

struct JetReader::State {
    QString path;
    JetVersion version = JetVersion::None;
    MdbHandle* mdb = nullptr;
    std::vector<MdbCatalogEntry*> entries; // the user tables, owned here
    QStringList names;

    ~State() {
        for (MdbCatalogEntry* e : entries)
            g_free(e);
        if (mdb) mdb_close(mdb);
    }

    [[noreturn]] void fail(const QString& reason) const { damaged(path, reason); }
    int pageSize() const { return static_cast<int>(mdb->fmt->pg_size); }
    guint32 pages() const { return static_cast<guint32>(QFileInfo(path).size() / pageSize()); }
    int rowCountOffset() const { return mdb->fmt->row_count_offset; }

    // A row address (page << 8 | row) that names an existing row of a data page.
    bool rowExists(quint32 pageRow) const {
        const guint32 page = pageRow >> 8;
        return page > 0 && page < pages() && mdb_read_alt_pg(mdb, page) == pageSize() &&
               mdb->alt_pg_buf[0] == MDB_PAGE_DATA &&
               static_cast<int>(pageRow & 0xFF) < u16(mdb->alt_pg_buf + rowCountOffset());
    }

    TableDef open(MdbCatalogEntry* entry) const {
        // libmdb follows the definition's two usage-map addresses without asking whether the rows exist.
        if (entry->table_pg >= pages() || mdb_read_pg(mdb, entry->table_pg) != pageSize())
            fail(QStringLiteral("数据表 %1 的定义页不存在").arg(QString::fromUtf8(entry->object_name)));
        const quint32 owned = u32(mdb->pg_buf + mdb->fmt->tab_usage_map_offset);
        const quint32 free = u32(mdb->pg_buf + mdb->fmt->tab_free_map_offset);
        if (mdb->pg_buf[0] == MDB_PAGE_TABLE && (!rowExists(owned) || !rowExists(free)))
            fail(QStringLiteral("数据表 %1 的页面分配表不存在").arg(QString::fromUtf8(entry->object_name)));
        TableDef t(mdb_read_table(entry));
        if (!t) fail(QStringLiteral("数据表 %1 的定义页不能读取").arg(QString::fromUtf8(entry->object_name)));
        const QString name = QString::fromUtf8(entry->object_name);
        if (t->num_cols == 0 || t->num_cols > 255 || !mdb_read_columns(t.get()) ||
            t->columns->len != t->num_cols)
            fail(QStringLiteral("数据表 %1 的字段定义不对").arg(name));
        mdb_read_indices(t.get());
        if (!t->indices) fail(QStringLiteral("数据表 %1 的索引定义不对").arg(name));
        for (unsigned i = 0; i < t->indices->len; ++i) {
            const auto* idx = static_cast<MdbIndex*>(g_ptr_array_index(t->indices, i));
            if (idx->index_type != 2 && idx->first_pg >= pages())
                fail(QStringLiteral("数据表 %1 的索引页不存在").arg(name));
        }
        QSet<QString> seen;
        for (unsigned i = 0; i < t->num_cols; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
            const QString colName = QString::fromUtf8(col->name);
            if (colName.isEmpty() || seen.contains(colName.toLower()) || !knownType(col->col_type))
                fail(QStringLiteral("数据表 %1 的字段定义不对").arg(name));
            seen.insert(colName.toLower());
            const int size = fixedSize(static_cast<JetType>(col->col_type));
            if ((size >= 0) != (col->is_fixed != 0) || (size >= 0 && col->col_size != size) ||
                col->col_size < 0)
                fail(QStringLiteral("数据表 %1 的字段 %2 定义不对").arg(name, colName));
        }
        return t;
    }

    JetTable describe(MdbCatalogEntry* entry) const {
        TableDef t = open(entry);
        JetTable out;
        out.name = QString::fromUtf8(entry->object_name);
        for (unsigned i = 0; i < t->num_cols; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
            out.columns.push_back(JetColumn{QString::fromUtf8(col->name), static_cast<JetType>(col->col_type),
                                            col->col_size, col->is_long_auto != 0});
        }
        for (unsigned i = 0; i < t->num_idxs; ++i) {
            auto* idx = static_cast<MdbIndex*>(g_ptr_array_index(t->indices, i));
            if (idx->index_type != 1 || idx->num_keys == 0) continue;
            for (unsigned k = 0; k < idx->num_keys; ++k) {
                const int position = idx->key_col_num[k] - 1;
                if (position < 0 || position >= static_cast<int>(t->num_cols))
                    fail(QStringLiteral("数据表 %1 的索引定义不对").arg(out.name));
                out.primaryKey.push_back(position);
            }
            break;
        }
        out.rowCount = t->num_rows;
        if (mdb_read_pg(mdb, entry->table_pg) != pageSize()) fail(QStringLiteral("定义页不能读取"));
        out.lastAutoNumber =
            static_cast<qint32>(mdb_get_int32(mdb->pg_buf, version == JetVersion::Jet4 ? 20 : 16));
        return out;
    }

    // Bytes of one row of a long-value page.
    QByteArray longValueRow(quint32 pageRow) const {
        void* buf = nullptr;
        int offset = 0;
        size_t length = 0;
        if ((pageRow >> 8) >= pages() || mdb_read_alt_pg(mdb, pageRow >> 8) != pageSize())
            fail(QStringLiteral("长数据页不存在"));
        const auto* page = mdb->alt_pg_buf;
        if (page[0] != MDB_PAGE_DATA || std::memcmp(page + 4, "LVAL", 4) != 0 ||
            static_cast<int>(pageRow & 0xFF) >= u16(page + rowCountOffset()) ||
            mdb_find_pg_row(mdb, static_cast<int>(pageRow), &buf, &offset, &length) != 0)
            fail(QStringLiteral("长数据页不对"));
        return QByteArray(static_cast<const char*>(buf) + offset, static_cast<qsizetype>(length));
    }

    // A memo or long binary value from its 12-byte reference: inline, one long-value row, or a chain of
    // rows each starting with the next row's address.
    QByteArray longValue(const unsigned char* p, int n) const {
        if (n == 0) return QByteArray(""); // an empty value without a reference
        if (n < 12) fail(QStringLiteral("长数据的引用不完整"));
        const quint32 word = u32(p);
        const qsizetype length = word & 0x3FFFFFFF;
        quint32 pageRow = u32(p + 4);
        switch (word & 0xC0000000) {
        case 0x80000000:
            if (12 + length > n) fail(QStringLiteral("长数据的长度不对"));
            return QByteArray(reinterpret_cast<const char*>(p + 12), length);
        case 0x40000000: {
            QByteArray row = longValueRow(pageRow);
            if (row.size() < length) fail(QStringLiteral("长数据的长度不对"));
            return row.left(length);
        }
        case 0: {
            QByteArray out;
            QSet<quint32> visited;
            while (pageRow != 0 && out.size() < length) {
                if (visited.contains(pageRow)) fail(QStringLiteral("长数据页连成了环"));
                visited.insert(pageRow);
                const QByteArray row = longValueRow(pageRow);
                if (row.size() < 4) fail(QStringLiteral("长数据页不对"));
                pageRow = u32(reinterpret_cast<const unsigned char*>(row.constData()));
                out += row.mid(4);
            }
            if (out.size() < length) fail(QStringLiteral("长数据不完整"));
            out.truncate(length);
            return out;
        }
        default:
            fail(QStringLiteral("长数据的引用不对"));
        }
    }

    QString text(const unsigned char* p, int n) const {
        return version == JetVersion::Jet4 ? jet4Text(p, n) : jet3Text(p, n, mdb->f->code_page);
    }

    QVariant value(const MdbColumn* col, const MdbField& f) const {
        const auto type = static_cast<JetType>(col->col_type);
        if (type == JetType::Bool) return QVariant(!f.is_null); // a yes/no value lives in the null mask
        if (f.is_null) return {};
        const unsigned char* p = mdb->pg_buf + f.start;
        const int n = f.siz;
        switch (type) {
        case JetType::Byte:
            return QVariant(static_cast<qint64>(p[0]));
        case JetType::Int16:
            return QVariant(static_cast<qint64>(static_cast<qint16>(u16(p))));
        case JetType::Int32:
            return QVariant(static_cast<qint64>(static_cast<qint32>(u32(p))));
        case JetType::Money: {
            qint64 v = 0;
            std::memcpy(&v, p, 8);
            return QVariant(static_cast<double>(v) / 10000.0);
        }
        case JetType::Single:
            return QVariant(static_cast<double>(mdb_get_single(mdb->pg_buf, f.start)));
        case JetType::Double:
            return QVariant(mdb_get_double(mdb->pg_buf, f.start));
        case JetType::DateTime: {
            QDateTime when;
            if (!jetDate(mdb_get_double(mdb->pg_buf, f.start), &when)) fail(QStringLiteral("日期值不对"));
            return QVariant(when);
        }
        case JetType::Binary:
            return QVariant(QByteArray(reinterpret_cast<const char*>(p), n));
        case JetType::Text:
            return QVariant(text(p, n));
        case JetType::Memo: {
            const QByteArray bytes = longValue(p, n);
            return QVariant(text(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                 static_cast<int>(bytes.size())));
        }
        case JetType::LongBinary:
            return QVariant(longValue(p, n));
        case JetType::Guid:
            return QVariant(guidText(p));
        case JetType::Numeric: {
            char* s = mdb_numeric_to_string(mdb, f.start, col->col_scale, col->col_prec);
            const double v = QString::fromUtf8(s).toDouble();
            g_free(s);
            return QVariant(v);
        }
        case JetType::Bool:
            break;
        }
        return {};
    }

    // The pages a usage map marks: a bitmap kept in the map itself (type 0), or pointers to map pages each
    // holding the bitmap of the next stretch of the file (type 1).
    std::vector<guint32> mappedPages(const unsigned char* map, std::size_t size) const {
        std::vector<guint32> out;
        const guint32 total = pages();
        auto mark = [&](guint32 page) {
            if (page >= total) fail(QStringLiteral("页面分配表指向文件以外"));
            out.push_back(page);
        };
        if (!map || size < 1) fail(QStringLiteral("页面分配表不对"));
        if (map[0] == 0) {
            if (size < 5) fail(QStringLiteral("页面分配表不对"));
            const quint32 first = u32(map + 1);
            for (std::size_t bit = 0; bit < (size - 5) * 8; ++bit)
                if (map[5 + bit / 8] & (1 << (bit % 8))) mark(static_cast<guint32>(first + bit));
        } else if (map[0] == 1) {
            const std::size_t perPage = static_cast<std::size_t>(pageSize() - 4) * 8;
            for (std::size_t j = 0; j < (size - 1) / 4; ++j) {
                const quint32 mapPage = u32(map + 1 + 4 * j);
                if (mapPage == 0) continue;
                if (mapPage >= total || mdb_read_alt_pg(mdb, mapPage) != pageSize() ||
                    mdb->alt_pg_buf[0] != MDB_PAGE_MAP)
                    fail(QStringLiteral("页面分配表不对"));
                std::vector<unsigned char> bits(mdb->alt_pg_buf + 4, mdb->alt_pg_buf + pageSize());
                for (std::size_t bit = 0; bit < perPage; ++bit)
                    if (bits[bit / 8] & (1 << (bit % 8))) mark(static_cast<guint32>(j * perPage + bit));
            }
        } else {
            fail(QStringLiteral("页面分配表不对"));
        }
        return out;
    }

    // Visits every live row of the table with its data cracked; `row` reads the fields while the row's page
    // is the current one. Returns the count.
    qint64 forEachRow(MdbTableDef* t, unsigned long definitionPage,
                      const std::function<void(const std::vector<MdbField>&)>& row) const {
        const int size = pageSize();
        const int rco = rowCountOffset();
        std::vector<MdbField> fields(t->num_cols);
        qint64 count = 0;
        for (const guint32 pg : mappedPages(t->usage_map, t->map_sz)) {
            if (mdb_read_pg(mdb, pg) != size) fail(QStringLiteral("数据页不存在"));
            // A page the map still lists after it was given to another object holds nothing of this table.
            if (mdb->pg_buf[0] != MDB_PAGE_DATA ||
                mdb_get_int32(mdb->pg_buf, 4) != static_cast<long>(definitionPage))
                continue;
            const int slotCount = u16(mdb->pg_buf + rco);
            if (rco + 2 + slotCount * 2 > size) fail(QStringLiteral("数据页的记录表不对"));
            for (int r = 0; r < slotCount; ++r) {
                if (mdb_read_pg(mdb, pg) != size) fail(QStringLiteral("数据页不存在"));
                int raw = u16(mdb->pg_buf + rco + 2 + 2 * r);
                if (raw & kDeletedRow) continue;
                int start = 0, end = 0;
                int hops = 0;
                int rowOfPage = r;
                for (;;) {
                    const int rowsHere = u16(mdb->pg_buf + rco);
                    start = raw & kOffsetMask;
                    end = rowOfPage == 0 ? size : (u16(mdb->pg_buf + rco + 2 * rowOfPage) & kOffsetMask);
                    if (start < rco + 2 + 2 * rowsHere || start >= end || end > size)
                        fail(QStringLiteral("记录的位置不对"));
                    if (!(raw & kMovedRow)) break;
                    if (end - start < 4 || ++hops > kMaxHops) fail(QStringLiteral("移动过的记录找不到"));
                    const quint32 target = u32(mdb->pg_buf + start);
                    rowOfPage = static_cast<int>(target & 0xFF);
                    if ((target >> 8) >= pages() || mdb_read_pg(mdb, target >> 8) != size ||
                        mdb->pg_buf[0] != MDB_PAGE_DATA ||
                        mdb_get_int32(mdb->pg_buf, 4) != static_cast<long>(definitionPage) ||
                        rowOfPage >= u16(mdb->pg_buf + rco))
                        fail(QStringLiteral("移动过的记录找不到"));
                    // The data a moved row points to is marked deleted on its own page.
                    raw = u16(mdb->pg_buf + rco + 2 + 2 * rowOfPage) & ~kDeletedRow;
                }
                if (mdb_crack_row(t, start, static_cast<size_t>(end - start), fields.data()) < 0)
                    fail(QStringLiteral("记录的格式不对"));
                row(fields);
                ++count;
            }
        }
        return count;
    }

    MdbCatalogEntry* entry(const QString& name) const {
        for (MdbCatalogEntry* e : entries)
            if (QString::fromUtf8(e->object_name).compare(name, Qt::CaseInsensitive) == 0) return e;
        throw DbError(DbErrorKind::Other, 0, QStringLiteral("没有数据表: %1").arg(name));
    }

    void readCatalogue() {
        MdbCatalogEntry objects{};
        objects.mdb = mdb;
        objects.object_type = MDB_TABLE;
        objects.table_pg = 2;
        std::snprintf(objects.object_name, sizeof objects.object_name, "%s", "MSysObjects");
        TableDef t = open(&objects);
        int id = -1, name = -1, type = -1, flags = -1;
        for (unsigned i = 0; i < t->num_cols; ++i) {
            const QString n =
                QString::fromUtf8(static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i))->name);
            if (n == QLatin1String("Id")) id = static_cast<int>(i);
            if (n == QLatin1String("Name")) name = static_cast<int>(i);
            if (n == QLatin1String("Type")) type = static_cast<int>(i);
            if (n == QLatin1String("Flags")) flags = static_cast<int>(i);
        }
        if (id < 0 || name < 0 || type < 0 || flags < 0) fail(QStringLiteral("系统目录不对"));
        auto column = [&](int i) { return static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i)); };
        QSet<QString> seen;
        const qint64 count = forEachRow(t.get(), 2, [&](const std::vector<MdbField>& f) {
            const QVariant objectType = value(column(type), f[type]);
            const QVariant objectFlags = value(column(flags), f[flags]);
            if ((objectType.toLongLong() & 0x7F) != MDB_TABLE || (objectFlags.toLongLong() & 0x80000002))
                return;
            const QString objectName = value(column(name), f[name]).toString();
            const qint64 page = value(column(id), f[id]).toLongLong() & 0x00FFFFFF;
            if (objectName.isEmpty() || seen.contains(objectName.toLower()) || page < 3 || page >= pages())
                fail(QStringLiteral("系统目录不对"));
            seen.insert(objectName.toLower());
            auto* e = g_new0(MdbCatalogEntry, 1);
            e->mdb = mdb;
            e->object_type = MDB_TABLE;
            e->table_pg = static_cast<unsigned long>(page);
            std::snprintf(e->object_name, sizeof e->object_name, "%s", objectName.toUtf8().constData());
            entries.push_back(e);
            names << objectName;
        });
        if (count < t->num_rows) fail(QStringLiteral("系统目录的记录不全"));
    }
};

JetReader::JetReader(const QString& path, const QString& password) : d_(std::make_unique<State>()) {
    const QFileInfo info(path);
    d_->path = info.absoluteFilePath();
    QFile file(d_->path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw JetError(JetFailure::NotFound, QStringLiteral("找不到文件或不能读取: %1").arg(path));
    const QByteArray head = file.read(4096);
    d_->version = jetVersionOf(head);
    if (d_->version == JetVersion::None)
        throw JetError(JetFailure::NotJet, QStringLiteral("不是 Windows 版的数据库文件: %1").arg(path));
    const QString stored = jetHeaderPassword(head, d_->version);
    if (!stored.isEmpty() && stored != password)
        throw JetError(JetFailure::WrongPassword,
                       QStringLiteral("文件的数据库密码与本系统的数据库密码不同: %1").arg(path));
    const int pageSize = jetPageSize(d_->version);
    if (info.size() < 3 * pageSize || info.size() % pageSize != 0)
        damaged(path, QStringLiteral("文件不完整"));
    file.close();

    d_->mdb = mdb_open(QFile::encodeName(d_->path).constData(), MDB_NOFLAGS);
    if (!d_->mdb) damaged(path, QStringLiteral("数据库头页不对"));
    d_->readCatalogue();
}

JetReader::~JetReader() = default;

JetVersion JetReader::version() const {
    return d_->version;
}

QStringList JetReader::tableNames() const {
    return d_->names;
}

JetTable JetReader::table(const QString& name) {
    return d_->describe(d_->entry(name));
}

qint64 JetReader::readRows(const QString& name, const std::function<void(const JetRow&)>& row) {
    MdbCatalogEntry* e = d_->entry(name);
    TableDef t = d_->open(e);
    std::vector<MdbColumn*> columns;
    for (unsigned i = 0; i < t->num_cols; ++i)
        columns.push_back(static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i)));
    JetRow values(columns.size());
    const qint64 count = d_->forEachRow(t.get(), e->table_pg, [&](const std::vector<MdbField>& f) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            values[i] = d_->value(columns[i], f[i]);
        row(values);
    });
    if (count < t->num_rows)
        d_->fail(
            QStringLiteral("数据表 %1 只找到 %2 条记录，应有 %3 条").arg(name).arg(count).arg(t->num_rows));
    return count;
}

} // namespace zq::db
