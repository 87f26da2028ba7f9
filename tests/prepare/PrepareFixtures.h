// Project databases at older schema versions, built on real files, and a progress sink that records.
#pragma once

#include "PrepareDatabase.h"
#include "db/Connection.h"

#include <QString>
#include <QStringList>

namespace zqtest {

// What an older database holds. The default is the starting database of a new installation (version 0).
struct Layout {
    bool upgraded = false;         // the columns and tables the upgrade adds (a 1.005 or later database)
    bool rsCodeStatus = true;      // with `upgraded`: fld状态, fld命令号 and the nine PC rows
    bool controlerType = true;     // with `upgraded`: PSet.ControlerType
    bool hostCurrentLayout = true; // with `upgraded`: Host with all six columns, else an old three-column one
    bool hostCommandList = true;   // with `upgraded`: the HostCommandList table
    QString version;               // the "数据库版本" row; empty: no row
    QString firstRun;              // the "Is First Run" row; empty: no row
};

// Writes the database with a few rows in every table: two templates, panels, buttons, actions, an
// infrared and an RS-232 code, two panel sets with commands; with `upgraded` also two controllers (row 0
// and a remote one), two users with clear passwords of an older program, values left empty by older
// programs (MouseAction.HostID, PSet.UseController) and a set with ControlerType 0.
void buildDatabase(const QString& path, const Layout& layout);

// Legacy clear password of the fixture's "admin" row.
QString legacyAdminPassword();

// Every object and row of the database as text, rows sorted, for equality checks.
QString dumpDatabase(zq::db::Connection& cn);

class RecordingProgress : public zq::PrepareProgress {
public:
    void setPrompt(const QString& text) override {
        ++calls;
        prompts << text;
    }
    void setProgressVisible(bool visible) override {
        ++calls;
        progressVisible = visible;
    }
    void setProgress(int v, int max) override {
        ++calls;
        value = v;
        maximum = max;
    }
    void showContinue() override {
        ++calls;
        ++continues;
    }
    void processEvents() override { ++events; }

    QStringList prompts;
    bool progressVisible = false;
    int value = -1;
    int maximum = -1;
    int continues = 0;
    int events = 0;
    int calls = 0; // every call but processEvents
};

} // namespace zqtest
