// Per-process state of the transport: live connections, published instances, and the I/O thread
// that accepts and reads them once the thread pool runs.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "connection.h"
#include "socket_dir.h"
#include "unique_fd.h"

namespace binder_transport {

class ProcessState {
 public:
  // Lives for the rest of the process (never destroyed).
  static ProcessState& instance();

  // ---- Connections ---------------------------------------------------------------------------

  // Tracks a new connection; once the pool runs, the I/O thread reads it.
  void addConnection(const std::shared_ptr<Connection>& connection);
  // Forgets a dead connection (called by Connection::kill).
  void removeConnection(const Connection* connection);

  // The client connection to the socket at `path`, made if there is no live one. Null when
  // nobody listens there.
  std::shared_ptr<Connection> clientConnection(const std::string& path);

  // ---- Publishing ----------------------------------------------------------------------------

  binder_exception_t publish(AIBinder* binder, const std::string& dir, const char* instance);

  // ---- I/O thread ----------------------------------------------------------------------------

  // Starts the I/O thread (from ThreadPool::start) and hands every connection to it.
  void startIo();
  // Makes the I/O thread look at its sets again (a reader role was released, a socket added).
  void wakeIo();

 private:
  struct Listener {
    Publication publication;
    binder_host::StrongBinder binder;  // what new connections get as node 0
  };

  ProcessState();
  [[noreturn]] void runIo();
  void acceptOn(const std::string& path);
  static void removePublishedFiles();

  std::mutex mu_;
  std::vector<std::shared_ptr<Connection>> connections_;
  std::map<std::string, std::weak_ptr<Connection>> clients_;  // by socket path
  std::map<std::string, Listener> listeners_;                 // by socket path
  bool io_started_ = false;
  bool accept_paused_ = false;  // out of descriptors: stop accepting until one closes
  UniqueFd wake_fd_;            // eventfd
};

}  // namespace binder_transport
