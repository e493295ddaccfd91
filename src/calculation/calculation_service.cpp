#include "calculation_service.h"

#include <QMetaObject>

namespace calculation {

CalculationService::CalculationService(std::atomic<bool>& stop, std::uint64_t memoryCapBytes, QObject* parent)
    : QObject(parent)
    , CalculationCore(stop, memoryCapBytes,
                      [receiver = static_cast<QObject*>(this), service = this](JobResult&& result) {
                          // On the worker: the result crosses to the receiver's
                          // thread inside the posted call, never shared.
                          QMetaObject::invokeMethod(
                              receiver, [service, result = std::move(result)] { emit service->finished(result); },
                              Qt::QueuedConnection);
                      })
{
}

// The core's destructor stops and joins the worker while this QObject still
// exists, so a post in flight reaches a live object; Qt drops it afterwards.
CalculationService::~CalculationService() = default;

} // namespace calculation
