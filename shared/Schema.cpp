// The starting tables in Jet's dialect, as the installation's starting database holds them.
#include "Schema.h"

#include <QFile>

namespace zq {

// Builds a new project database from a fixed list of statements and names the tables it holds.
// createStartingDatabase makes the file and passes the open connection to createStartingSchema,
// which runs everything in one transaction; if that fails, the tables are rolled back first and
// the file is deleted after. The name lists are kept by hand apart from the statements, so a table
// added to one has to be added to the other.
QStringList startingTables() {
    return {QStringLiteral("Settings"), QStringLiteral("Template"),  QStringLiteral("Panels"),
            QStringLiteral("Buttons"),  QStringLiteral("MouseAction"), QStringLiteral("IrCode"),
            QStringLiteral("RsCode"),   QStringLiteral("PSet"),      QStringLiteral("PanelButtonAction")};
}

// On a database fresh from createStartingDatabase the five names appended here have no table yet,
// so code that goes through this list before the upgrade must allow for missing ones.
QStringList projectTables() {
    return startingTables() + QStringList{QStringLiteral("SysPicture"), QStringLiteral("Host"),
                                          QStringLiteral("tbUser"), QStringLiteral("HostCommand"),
                                          QStringLiteral("HostCommandList")};
}

void createStartingSchema(db::Connection& cn) {
    // Composite keys nest, so an id needs to be unique only within its parent: button 1 may exist
    // on panels 1 and 2 of the same template. PanelButtonAction numbers its own rows; the other
    // tables need their key from the caller. The index comes last because its table must exist
    // first.
    static const char* const kStatements[] = {
        "CREATE TABLE Settings (Setting varchar(255) NOT NULL, SetValue text NULL, "
        "CONSTRAINT PK_Settings PRIMARY KEY (Setting))",

        "CREATE TABLE Template (TemplateID int NOT NULL, Template varchar(255) NULL, Author varchar(255) NULL, "
        "Company varchar(255) NULL, CreateTime datetime NULL, CONSTRAINT PK_Template PRIMARY KEY (TemplateID))",

        "CREATE TABLE Panels (TemplateID int NOT NULL, PanelID smallint NOT NULL, Name varchar(255) NULL, "
        "Description text NULL, Picture text NULL, PanelLeft int NULL, PanelTop int NULL, PanelWidth int NULL, "
        "PanelHeight int NULL, ForeColor int NULL, Caption text NULL, Font varchar(255) NULL, FontSize float NULL, "
        "CONSTRAINT PK_Panels PRIMARY KEY (TemplateID, PanelID))",

        "CREATE TABLE Buttons (TemplateID int NOT NULL, PanelID smallint NOT NULL, ButtonID int NOT NULL, "
        "ButtonLeft int NULL, ButtonTop int NULL, ButtonWidth int NULL, ButtonHeight int NULL, Caption text NULL, "
        "Tip text NULL, Font varchar(255) NULL, FontSize float NULL, ForeColor int NULL, OverColor int NULL, "
        "DownColor int NULL, MaskColor int NULL, UseMaskColor bit NULL, Picture text NULL, OverPicture text NULL, "
        "DownPicture text NULL, ActionType int NULL, "
        "CONSTRAINT PK_Buttons PRIMARY KEY (TemplateID, PanelID, ButtonID))",

        "CREATE TABLE MouseAction (TemplateID int NOT NULL, PanelID smallint NOT NULL, ButtonID int NOT NULL, "
        "ActionType int NOT NULL, ActionID int NOT NULL, CommandID int NULL, Para1 int NULL, Para2 int NULL, "
        "Para3 int NULL, Para4 int NULL, "
        "CONSTRAINT PK_MouseAction PRIMARY KEY (TemplateID, PanelID, ButtonID, ActionType, ActionID))",

        "CREATE TABLE IrCode (ID smallint NOT NULL, Machine varchar(255) NULL, Function varchar(255) NULL, "
        "Code image NULL, CONSTRAINT PK_IrCode PRIMARY KEY (ID))",

        "CREATE TABLE RsCode (ID int NOT NULL, Machine varchar(255) NULL, Function varchar(255) NULL, "
        "Code image NULL, Baud int NULL, Databit int NULL, Parity int NULL, CONSTRAINT PK_RsCode PRIMARY KEY (ID))",

        "CREATE TABLE PSet (PSetID int NOT NULL, PSetName varchar(255) NULL, Author varchar(255) NULL, "
        "Company varchar(255) NULL, CreateTime datetime NULL, LastUpdateTime datetime NULL, PanelType int NULL, "
        "isFactory bit NULL, CONSTRAINT PK_PSet PRIMARY KEY (PSetID))",

        "CREATE TABLE PanelButtonAction (Id int IDENTITY(1,1), PSetID int NOT NULL, ButtonID int NOT NULL, "
        "PressOrder int NULL, ListIndex int NULL, CommandID int NULL, Para1 int NULL, Para2 int NULL, "
        "Para3 int NULL, Para4 int NULL, Updated bit NULL, CONSTRAINT PK_PanelButtonAction PRIMARY KEY (Id))",

        "CREATE INDEX IX_PanelButtonAction_Button ON PanelButtonAction (PSetID, ButtonID)",
    };
    // One transaction spans all statements, so a failure at the seventh leaves none of the first
    // six tables behind.
    cn.BeginTrans();
    try {
        for (const char* s : kStatements) cn.execute(QString::fromUtf8(s));
        cn.CommitTrans();
    } catch (...) {
        // Whatever the exception type, the transaction has to end before the exception leaves; the
        // bare throw passes it on unchanged.
        cn.RollbackTrans();
        throw;
    }
}

void createStartingDatabase(const QString& path, const QString& password) {
    db::Connection cn;
    // Stands outside the try, so when creating the file fails nothing at the path is deleted here.
    cn.create(path, password);
    try {
        createStartingSchema(cn);
    } catch (...) {
        // The connection lets go of the file before it is removed. The journal goes too, since a
        // leftover one could be taken for an unfinished transaction of a later database with the
        // same name.
        cn.close();
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        throw;
    }
    cn.close();
}

} // namespace zq
