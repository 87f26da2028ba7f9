// Recordset: rows copied out of a statement, walked like a client-side cursor.
#include "Recordset.h"

#include "DbError.h"
#include "JetDialect.h"

namespace zq::db {

// Keeps a result set in memory as copied rows and walks it with one index, pos_, where a value
// equal to the row count means EOF. The typed getters go through field(), which finds the column
// by name and reads the row at pos_, then convert what it returns. Move and Filter change pos_,
// and Filter also replaces the rows.
Recordset::Recordset(QStringList columns, std::vector<Row> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

void Recordset::Move(int absolutePosition) {
    // With three rows, Move(3) sets pos_ to 2, while Move(0) and Move(4) both set it to 3, which
    // is EOF.
    if (absolutePosition < 1 || absolutePosition > RecordCount())
        pos_ = rows_.size();
    else
        pos_ = static_cast<std::size_t>(absolutePosition - 1);
}

int Recordset::columnIndex(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Recordset::field(const QString& name) const {
    int i = columnIndex(name);
    if (i < 0) throw DbError(DbErrorKind::Other, 0, QStringLiteral("字段 %1 不存在").arg(name));
    if (isEOF()) throw DbError(DbErrorKind::Other, 0, QStringLiteral("没有当前记录"));
    return rows_[pos_][static_cast<std::size_t>(i)];
}

QString Recordset::text(const QString& name) const {
    QVariant v = field(name);
    return v.isNull() ? QString() : v.toString();
}

qint64 Recordset::integer(const QString& name) const {
    QVariant v = field(name);
    if (v.isNull()) return 0;
    // A double is cut toward zero, so 2.9 gives 2.
    if (v.typeId() == QMetaType::Double) return static_cast<qint64>(v.toDouble());
    bool ok = false;
    qint64 n = v.toLongLong(&ok);
    return ok ? n : 0;
}

double Recordset::number(const QString& name) const {
    QVariant v = field(name);
    return v.isNull() ? 0.0 : v.toDouble();
}

QByteArray Recordset::bytes(const QString& name) const {
    QVariant v = field(name);
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    return v.toString().toUtf8();
}

QDateTime Recordset::dateTime(const QString& name) const {
    return parseDbDateTime(text(name));
}

void Recordset::Filter(const std::function<bool(const Recordset&)>& keep) {
    std::vector<Row> kept;
    // pos_ itself is the loop counter, so keep() reads each candidate row through the ordinary
    // getters. rows_ stays whole until the loop ends.
    for (pos_ = 0; pos_ < rows_.size(); ++pos_)
        if (keep(*this)) kept.push_back(rows_[pos_]);
    rows_ = std::move(kept);
    pos_ = 0;
}

} // namespace zq::db
