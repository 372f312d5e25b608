/*
 * Stores a device's name with its nodeNo, nodeInnerProductNo, channelNo and hostNo exactly as
 * passed, without checks, and hands each back through a const getter; the name comes back by
 * reference, valid while the device lives.
 */
#include "qxcompiler/data/DeviceTable.h"

namespace QuixaLanugage {

CDeviceTable::CDeviceTable(const std::string& deviceName, int nodeNo, int nodeInnerProductNo, int channelNo, int hostNo)
    : deviceName(deviceName),
      nodeNo(nodeNo),
      nodeInnerProductNo(nodeInnerProductNo),
      channelNo(channelNo),
      hostNo(hostNo)
{
}

const std::string& CDeviceTable::GetDeviceName() const
{
    return deviceName;
}

int CDeviceTable::GetNodeNo() const
{
    return nodeNo;
}

int CDeviceTable::GetNodeInnerProductNo() const
{
    return nodeInnerProductNo;
}

int CDeviceTable::GetChannelNo() const
{
    return channelNo;
}

int CDeviceTable::GetHostNo() const
{
    return hostNo;
}

} // namespace QuixaLanugage
