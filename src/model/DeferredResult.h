#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <optional>
#include <utility>

// Runs `handle` on `context`'s thread once `future` has finished, always through the event loop
// (never inside the caller's operation), with the result, or with none when the future was
// cancelled without one. When `context` is destroyed first, `handle` never runs: the watcher is
// its child and dies with it.
template <class T, class Handler>
void whenFinished(QObject* context, QFuture<T> future, Handler handle) {
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, handle = std::move(handle)]() mutable {
                         watcher->deleteLater();
                         const QFuture<T> done = watcher->future();
                         if (done.isCanceled() || done.resultCount() == 0)
                             handle(std::optional<T>());
                         else
                             handle(std::optional<T>(done.result()));
                     });
    watcher->setFuture(std::move(future));
}
