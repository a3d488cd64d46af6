// The split of addresses into server, object and port, and the address handed to the client.
#include "net/address_split.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

using testing_support::Sjis;

TEST(SplitAddress, GivesServerObjectAndPort) {
  struct Case {
    std::string address, server, object;
    int port;
    bool secure;
  } cases[] = {
      {"http://www.example.com/a/b.html?x=1", "www.example.com", "/a/b.html?x=1", 80, false},
      {"HTTP://Host.Example:8080", "Host.Example", "/", 8080, false},
      {"http://host:/a", "host", "/a", 80, false},
      {"https://secure.example/", "secure.example", "/", 443, true},
      {"HtTpS://secure.example:8443/x?y", "secure.example", "/x?y", 8443, true},
      {"http://user:secret@host/private", "host", "/private", 80, false},
      {"http://host?q=1", "host", "/?q=1", 80, false},
      {"http://host/page.html#part", "host", "/page.html", 80, false},
      {"http://host#part", "host", "/", 80, false},
      {"http://[::1]:81/v6", "[::1]", "/v6", 81, false},
      {"http://127.0.0.1:65535/a/../b", "127.0.0.1", "/a/../b", 65535, false},
      {Sjis("http://host/日本/表.html?検索=あ"), "host", Sjis("/日本/表.html?検索=あ"), 80, false},
  };
  for (const auto& c : cases) {
    const auto parts = net::SplitAddress(c.address);
    ASSERT_TRUE(parts) << c.address;
    EXPECT_EQ(parts->server, c.server) << c.address;
    EXPECT_EQ(parts->object, c.object) << c.address;
    EXPECT_EQ(parts->port, c.port) << c.address;
    EXPECT_EQ(parts->secure, c.secure) << c.address;
  }
}

TEST(SplitAddress, RefusesAddressesThatCannotBeRequested) {
  const std::string cases[] = {
      "",
      "www.example.com/a",
      "ftp://host/file",
      "file:///etc/passwd",
      "http://",
      "http:///a",
      "http://host:abc/",
      "http://host:0/",
      "http://host:65536/",
      "http://[::1/",
      "http://host:123456/",
  };
  for (const auto& address : cases) EXPECT_FALSE(net::SplitAddress(address)) << address;
}

TEST(RequestAddress, EscapesWhatARequestLineCannotCarry) {
  struct Case {
    std::string address, request;
  } cases[] = {
      {"http://host/a/b.html?x=1&y=%41", "http://host:80/a/b.html?x=1&y=%41"},
      {"https://host/", "https://host:443/"},
      {"http://host:81/a b\tc", "http://host:81/a%20b%09c"},
      // Code-page-932 bytes go out as %XX of each byte, trail bytes included.
      {Sjis("http://host/日本.html?q=あ"), "http://host:80/%93%FA%96%7B.html?q=%82%A0"},
      {"http://host/\x95\x5C", "http://host:80/%95%5C"},
      {"http://host/\x7F", "http://host:80/%7F"},
      {"http://host/a|b\\c\"d<e>", "http://host:80/a%7Cb%5Cc%22d%3Ce%3E"},
  };
  for (const auto& c : cases) {
    const auto parts = net::SplitAddress(c.address);
    ASSERT_TRUE(parts) << c.address;
    EXPECT_EQ(net::RequestAddress(*parts), c.request) << c.address;
  }
}

}  // namespace
