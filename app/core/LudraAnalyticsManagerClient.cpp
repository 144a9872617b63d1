// The analytics recorder of LudraAnalyticsManager on the engine's analytics client.
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/OnlineClients.h"

void LudraAnalyticsManager::RecordWithEngineClient(const Event& event) {
    auto& analytics = OnlineClients::Analytics();
    analytics.Record(event.name,
                     engine::services::AnalyticsParams(event.parameters.begin(), event.parameters.end()));
    analytics.Flush();
}
