// Table and column names as the schema, the upgrade and the code file statements spell them.
#include "ImportSchemas.h"

namespace zq {
namespace {

// Builds one entry of a schema. Names are decoded as UTF-8, which the Chinese column names of
// RsCode need. firstCounter is 1 unless a table passes its own value.
db::JetImportTable table(const char* name, std::initializer_list<const char*> columns,
                         qint64 firstCounter = 1) {
    db::JetImportTable t;
    t.name = QString::fromUtf8(name);
    for (const char* c : columns)
        t.columns << QString::fromUtf8(c);
    t.firstCounterValue = firstCounter;
    return t;
}

} // namespace

// Builds a new list at each call. The names must match the database letter for letter, odd
// spellings such as "ControlerType" included, so don't tidy them. A column added by the schema
// upgrade has to be added here too, or the list no longer covers every column. SysPicture, tbUser,
// HostCommand and HostCommandList pass 0 as the first counter value; the other tables keep 1.
db::JetImportSchema projectImportSchema() {
    return {
        table("Settings", {"Setting", "SetValue"}),
        table("Template", {"TemplateID", "Template", "Author", "Company", "CreateTime", "ShowIndicator"}),
        table("Panels", {"TemplateID", "PanelID", "Name", "Description", "Picture", "PanelLeft", "PanelTop",
                         "PanelWidth", "PanelHeight", "ForeColor", "Caption", "Font", "FontSize"}),
        table("Buttons", {"TemplateID",   "PanelID",      "ButtonID",    "ButtonLeft",  "ButtonTop",
                          "ButtonWidth",  "ButtonHeight", "Caption",     "Tip",         "Font",
                          "FontSize",     "ForeColor",    "OverColor",   "DownColor",   "MaskColor",
                          "UseMaskColor", "Picture",      "OverPicture", "DownPicture", "ActionType"}),
        table("MouseAction", {"TemplateID", "PanelID", "ButtonID", "ActionType", "ActionID", "CommandID",
                              "Para1", "Para2", "Para3", "Para4", "HostID"}),
        table("IrCode", {"ID", "Machine", "Function", "Code", "CodePassword"}),
        table("RsCode", {"ID", "Machine", "Function", "Code", "Baud", "Databit", "Parity", "FlowControl",
                         "fld状态", "fld命令号", "CodePassword"}),
        table("PSet", {"PSetID", "PSetName", "Author", "Company", "CreateTime", "LastUpdateTime", "PanelType",
                       "isFactory", "ControlerType", "UseController"}),
        table("PanelButtonAction",
              {"Id", "PSetID", "ButtonID", "PressOrder", "ListIndex", "CommandID", "Para1", "Para2", "Para3",
               "Para4", "Updated", "HostID", "HostCommandID"}),
        table("SysPicture", {"ID", "FileName", "Picture"}, 0),
        table("Host", {"HostID", "HostName", "HostIP", "Description", "ControlType", "CommPort"}),
        table("tbUser",
              {"UserID", "UserCode", "UserPassword", "UserName", "Description", "CreateTime", "IsDeleted"},
              0),
        table("HostCommand", {"HostCommandID", "HostCommandName", "HostCommandDescription"}, 0),
        table(
            "HostCommandList",
            {"HostCommandListID", "HostCommandID", "HostID", "CommandID", "Para1", "Para2", "Para3", "Para4"},
            0),
    };
}

// The three tables form a chain and are listed from the top: Device names its maker by MakerID,
// and DeviceFunction its device by DeviceID. Maker and Device pass 0 as the first counter value,
// while DeviceFunction keeps 1. Keep that difference when adding columns, since the value is the
// last argument and easily lost behind a long column list.
db::JetImportSchema codeFileImportSchema() {
    return {
        table("Maker", {"MakerID", "MakerName", "Description"}, 0),
        table("Device",
              {"MakerID", "DeviceID", "DeviceName", "DeviceStyle", "HoldStyle", "DeviceType", "Description",
               "Author", "CodePassword", "Company", "CreateTime", "LastUpdateTime", "Databit", "Parity",
               "Baud", "FlowControl"},
              0),
        table("DeviceFunction", {"DeviceID", "FunctionID", "FunctionName", "Code", "Description"}),
    };
}

} // namespace zq
