#ifndef QXCOMPILER_EMIT_QXLOGICDATA_H
#define QXCOMPILER_EMIT_QXLOGICDATA_H

namespace QuixaLanugage {

// One statement the compile generated from a user statement: its running number
// across the compile, the user statement's line in the user file, and how many
// lines the text writer gave it in each group text (a statement cut behind "="
// takes more than one), so that a row the lower compiler reports can be traced
// back to its statement.
class QxLogicData {
public:
    QxLogicData(int logicNo = 0, int srcRow = -1) : logicNo(logicNo), srcRow(srcRow) {}

    int logicNo;
    int srcRow;
    int rowCount = 0;
};

} // namespace QuixaLanugage

#endif
