/*
 * Declares a fixed record of one device: every value is set at construction and only read
 * afterwards.
 */
#ifndef QXCOMPILER_DATA_DEVICETABLE_H
#define QXCOMPILER_DATA_DEVICETABLE_H

#include <string>

namespace QuixaLanugage {

// One device of the project file's "DeviceTable".
class CDeviceTable {
public:
    // Takes all five values at once; there is no default constructor.
    CDeviceTable(const std::string& deviceName, int nodeNo, int nodeInnerProductNo, int channelNo, int hostNo);

    const std::string& GetDeviceName() const;
    int GetNodeNo() const;
    int GetNodeInnerProductNo() const;
    int GetChannelNo() const;
    int GetHostNo() const;

private:
    std::string deviceName;
    int nodeNo;
    int nodeInnerProductNo;
    int channelNo;
    int hostNo;
};

} // namespace QuixaLanugage

#endif
