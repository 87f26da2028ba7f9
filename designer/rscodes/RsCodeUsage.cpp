// Usage of RS-232 codes by template buttons and wall-panel buttons.
#include "RsCodeUsage.h"

#include "Helpers.h"

namespace zq::designer::rscode {

CodeUses countUses(db::Connection& cn, int codeId) {
    CodeUses uses;
    uses.pc = cn.query(QStringLiteral("SELECT COUNT(*) AS N FROM MouseAction WHERE CommandID=6 AND Para2=?"),
                       {codeId})
                  .int32(QStringLiteral("N"));
    uses.panel =
        cn.query(QStringLiteral("SELECT COUNT(*) AS N FROM PanelButtonAction WHERE CommandID=4 AND Para2=?"),
                 {codeId})
            .int32(QStringLiteral("N"));
    return uses;
}

QString usageSummary(const CodeUses& uses) {
    return QStringList{QStringLiteral("已经有控制按钮使用了该控制码，不能删除！其中:"),
                       QStringLiteral("    %1 条PC控制按钮命令！").arg(uses.pc),
                       QStringLiteral("    %1 条面板按钮控制命令！").arg(uses.panel),
                       QStringLiteral("如果确实需要删除，请检查模板定义和面板设计，"),
                       QStringLiteral("先取消该控制码的使用后再删除!")}
        .join(QStringLiteral("\r\n"));
}

QStringList usageLines(db::Connection& cn, int codeId, const CodeUses& uses) {
    QStringList lines{QString()};
    if (uses.pc > 0) {
        lines << QStringLiteral("PC 控制界面使用情况") << QString()
              << FitColumns(QStringLiteral("模板"), 20) + QStringLiteral("控制区 按钮 名称")
              << QString(35, '-');
        db::Recordset rs = cn.query(
            QStringLiteral("SELECT DISTINCT T.Template AS TemplateName, B.PanelID AS PanelID, B.ButtonID AS "
                           "ButtonID, B.Caption AS Caption FROM MouseAction M INNER JOIN Template T ON "
                           "M.TemplateID=T.TemplateID INNER JOIN Buttons B ON M.TemplateID=B.TemplateID AND "
                           "M.PanelID=B.PanelID AND M.ButtonID=B.ButtonID WHERE M.CommandID=6 AND M.Para2=? "
                           "ORDER BY T.Template, B.PanelID, B.ButtonID"),
            {codeId});
        for (; !rs.isEOF(); rs.MoveNext())
            lines << FitColumns(rs.text(QStringLiteral("TemplateName")), 20) +
                         FitColumns(QString::number(rs.int32(QStringLiteral("PanelID"))), 7) +
                         QLatin1Char(' ') +
                         FitColumns(QString::number(rs.int32(QStringLiteral("ButtonID"))), 4) +
                         QLatin1Char(' ') + rs.text(QStringLiteral("Caption"));
        lines << QString();
    }
    if (uses.panel > 0) {
        lines << QStringLiteral("面板设置 使用情况") << QString()
              << FitColumns(QStringLiteral("设置名称"), 20) + QStringLiteral(" 按钮编号") << QString(29, '-');
        db::Recordset rs = cn.query(
            QStringLiteral(
                "SELECT DISTINCT S.PSetName AS PSetName, A.ButtonID AS ButtonID FROM PanelButtonAction A "
                "INNER JOIN PSet S ON S.PSetID=A.PSetID WHERE A.CommandID=4 AND A.Para2=? "
                "ORDER BY S.PSetName, A.ButtonID"),
            {codeId});
        for (; !rs.isEOF(); rs.MoveNext())
            lines << FitColumns(rs.text(QStringLiteral("PSetName")), 20) + QLatin1Char(' ') +
                         QString::number(rs.int32(QStringLiteral("ButtonID")));
        lines << QString();
    }
    return lines;
}

} // namespace zq::designer::rscode
