#pragma once
// The process's current crash-report client (none before start-up sets it and after it closes).
#include "app/reports/client.hpp"

namespace vantrel::reports {

Client* current_client();
// Installs the client; it is never freed: threads may still report while the process ends.
void set_current_client(Client* client);
// Takes the client away from the process; later reports find none.
Client* take_current_client();

}  // namespace vantrel::reports
