// Time of a panel memory image build for a full set (every key area filled, codes of both kinds).
#include "PanelImage.h"

#include <QElapsedTimer>
#include <cstdio>

using namespace zq::panel;

static PanelAction command(int button, int pressOrder, int listIndex, int commandId, int para1, int para2) {
    PanelAction a;
    a.PSetID = 1;
    a.ButtonID = button;
    a.PressOrder = pressOrder;
    a.ListIndex = listIndex;
    a.CommandID = commandId;
    a.Para1 = para1;
    a.Para2 = para2;
    return a;
}

int main() {
    for (int type : {1, 2}) {
        const PanelTypeRow& t = panelTypeRow(type);
        std::vector<PanelAction> rows;
        std::vector<RsCodeRow> rs;
        std::vector<IrCodeRow> ir;
        for (int id = 1; id <= 60; ++id) {
            rs.push_back({id, 0, 8, 0, 0, {}, {}, QByteArray(20, char(id)), 0});
            ir.push_back({id, {}, {}, QByteArray(256, char(id))});
        }
        for (int b = 0; b <= t.MaxButton; ++b) {
            for (int i = 0; i < 42; ++i) rows.push_back(command(b, 0, i, i % 2 ? 3 : 4, 1, 1 + (b + i) % 60));
            if (b < 40) // the start-up stream marks each key with second-area commands
                for (int i = 0; i < 21; ++i) rows.push_back(command(b, 1, i, 14, 5, 0));
        }
        const int runs = 50;
        QElapsedTimer timer;
        timer.start();
        size_t check = 0;
        for (int r = 0; r < runs; ++r) {
            PanelImageBuild b = buildPanelImage(rows, rs, ir, type);
            check += b.image ? b.image->rsIrSend.size() : 0;
        }
        std::printf("panel model %d: %zu commands, %.2f ms per build (%zu)\n", type, rows.size(),
                    double(timer.nsecsElapsed()) / 1e6 / runs, check / runs);
    }
    return 0;
}
