/*
 * Holds the process-wide hooks the run consults: a debugger, the device event sources, an e-mail
 * window, and two flags. PrepareProgram reads one of these flags to skip include expansion. Each
 * pointer starts at a built-in default, and a setter given null restores that default, so Services
 * and Email always return a live object and callers need no null checks.
 */
#include "interpreter/RunHooks.h"

#include "devices/Ports_comms_io.h"
#include "devices/TcpService.h"

namespace RunHooks {

namespace {
// The device services of the process answer the event sources they serve.
// Until a program uses the TCP/UDP service there is nothing to poll or reset.
class DeviceServices : public ServiceEventSources {
public:
    // Each query uses a service only if it already exists and answers false otherwise, so polling
    // never creates one. ResetTcp likewise does nothing when no TCP service exists.
    bool SerialBytesWaiting() override
    {
        const TPorts_Comms_IO_Form* ports = ExistingPortsService();
        return ports != nullptr && ports->SerialBytesWaiting();
    }
    bool UdpDataArrived() override
    {
        const TTCPForm* service = ExistingTCPForm();
        return service && service->UdpDataArrived();
    }
    bool TcpClientDataArrived() override
    {
        const TTCPForm* service = ExistingTCPForm();
        return service && service->ClientDataArrived();
    }
    bool TcpServerDataArrived() override
    {
        const TTCPForm* service = ExistingTCPForm();
        return service && service->ServerDataArrived();
    }
    void ResetTcp() override
    {
        if (TTCPForm* service = ExistingTCPForm()) service->ResetConnections();
    }
};
DebugHook noDebugger;
DeviceServices noServices;
ServiceEventSources* services = &noServices;
EmailWindow noEmail;
EmailWindow* email = &noEmail;
bool hiddenProgram = false;
bool fromExecutable = false;
} // namespace

DebugHook* detail::debugger = &noDebugger;

ServiceEventSources& Services()
{
    return *services;
}
EmailWindow& Email()
{
    return *email;
}
void SetEmail(EmailWindow* window)
{
    email = window ? window : &noEmail;
}
void SetDebugger(DebugHook* hook)
{
    detail::debugger = hook ? hook : &noDebugger;
}
void SetServices(ServiceEventSources* sources)
{
    services = sources ? sources : &noServices;
}
bool HiddenProgram()
{
    return hiddenProgram;
}
void SetHiddenProgram(bool hidden)
{
    hiddenProgram = hidden;
}
bool FromExecutable()
{
    return fromExecutable;
}
void SetFromExecutable(bool value)
{
    fromExecutable = value;
}

} // namespace RunHooks
