// A read-only, disconnected set of rows with fields by name and a current position.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace zq::db {

class Recordset {
public:
    using Row = std::vector<QVariant>;

    Recordset() = default;
    Recordset(QStringList columns, std::vector<Row> rows);

    // Position: EOF past the last row; a fresh set stands on its first row.
    bool isEOF() const { return pos_ >= rows_.size(); }
    void MoveFirst() { pos_ = 0; }
    void MoveNext() {
        if (pos_ < rows_.size()) ++pos_;
    }
    void MoveLast() { pos_ = rows_.empty() ? 0 : rows_.size() - 1; }
    int RecordCount() const { return static_cast<int>(rows_.size()); }
    int AbsolutePosition() const { return isEOF() ? -1 : static_cast<int>(pos_) + 1; }
    void Move(int absolutePosition); // 1-based, as AbsolutePosition

    const QStringList& columns() const { return columns_; }
    int columnIndex(const QString& name) const; // -1 when absent; case-insensitive

    // Field of the current row; a missing column or EOF throws DbError.
    QVariant field(const QString& name) const;
    QVariant operator[](const QString& name) const { return field(name); }
    bool isNull(const QString& name) const { return field(name).isNull(); }
    QString text(const QString& name) const;    // Null reads as ""
    qint64 integer(const QString& name) const;  // Null or non-number reads as 0
    int int32(const QString& name) const { return static_cast<int>(integer(name)); }
    double number(const QString& name) const;   // Null reads as 0
    QByteArray bytes(const QString& name) const; // whole field; Null reads as empty
    QDateTime dateTime(const QString& name) const;

    // Keep only rows for which keep() is true; the position goes to the first row.
    void Filter(const std::function<bool(const Recordset&)>& keep);
    const std::vector<Row>& rows() const { return rows_; }

private:
    QStringList columns_;
    std::vector<Row> rows_;
    std::size_t pos_ = 0;
};

} // namespace zq::db
