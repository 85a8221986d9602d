// Reads the captured RPC binder transcripts of vectors/: each connection's bytes in each
// direction, in wire order, and the step markers between them.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace rpc_test {

enum class Direction { kClientToServer, kServerToClient };

// One line of bytes of a transcript, or a step marker ("# ...": then only `meaning` is set).
struct VectorLine {
  bool isMarker = false;
  Direction direction = Direction::kClientToServer;
  int fd = -1;
  std::vector<uint8_t> bytes;
  std::string meaning;
  bool carriesDescriptors = false;  // a "(SCM_RIGHTS ...)" line: the message before it has fds
};

struct VectorFile {
  std::vector<VectorLine> lines;
  std::vector<int> connections;  // client descriptors in the order the connections opened

  // The whole stream of one connection in one direction.
  std::vector<uint8_t> stream(int fd, Direction direction) const {
    std::vector<uint8_t> out;
    for (const VectorLine& line : lines) {
      if (!line.isMarker && line.fd == fd && line.direction == direction) {
        out.insert(out.end(), line.bytes.begin(), line.bytes.end());
      }
    }
    return out;
  }
};

inline std::vector<uint8_t> parseHex(const std::string& groups) {
  std::vector<uint8_t> out;
  std::istringstream in(groups);
  std::string group;
  while (in >> group) {
    for (size_t i = 0; i + 1 < group.size(); i += 2) {
      out.push_back(static_cast<uint8_t>(std::stoul(group.substr(i, 2), nullptr, 16)));
    }
  }
  return out;
}

inline bool isHexGroup(const std::string& word) {
  if (word.empty() || word.size() % 2 != 0 || word.size() > 8) return false;
  for (char c : word) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

inline VectorFile readVectorFile(const std::string& path) {
  VectorFile file;
  std::ifstream in(path);
  std::string text;
  while (std::getline(in, text)) {
    if (text.rfind("-- new connection, fd ", 0) == 0) {
      file.connections.push_back(std::stoi(text.substr(22)));
      continue;
    }
    if (text.rfind("# ", 0) == 0) {
      VectorLine marker;
      marker.isMarker = true;
      marker.meaning = text.substr(2);
      file.lines.push_back(std::move(marker));
      continue;
    }
    const bool toServer = text.rfind("C>S fd", 0) == 0;
    if (!toServer && text.rfind("S>C fd", 0) != 0) continue;
    VectorLine line;
    line.direction = toServer ? Direction::kClientToServer : Direction::kServerToClient;
    std::istringstream words(text.substr(6));
    words >> line.fd;
    std::string word;
    std::string hex;
    while (words >> word) {
      if (word.rfind("(SCM_RIGHTS", 0) == 0) {
        line.carriesDescriptors = true;
        break;
      }
      if (!isHexGroup(word)) {
        std::getline(words, line.meaning);
        line.meaning = word + line.meaning;
        break;
      }
      hex += word + " ";
    }
    line.bytes = parseHex(hex);
    file.lines.push_back(std::move(line));
  }
  return file;
}

inline std::vector<std::string> vectorFiles() {
  return {"01-single-connection.txt", "02-three-connections.txt", "03-fd-unix-mode.txt"};
}

// The bytes of the lines under one step marker, in one direction.
inline std::vector<uint8_t> stepBytes(const VectorFile& file, const std::string& marker,
                                      Direction direction) {
  std::vector<uint8_t> out;
  bool inside = false;
  for (const VectorLine& line : file.lines) {
    if (line.isMarker) {
      inside = line.meaning == marker;
      continue;
    }
    if (inside && line.direction == direction) {
      out.insert(out.end(), line.bytes.begin(), line.bytes.end());
    }
  }
  return out;
}

}  // namespace rpc_test
