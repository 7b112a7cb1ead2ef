// TRestRequest's name-value lists and URL building.
#include "runtime/rest/rest_request.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

using EntryList = std::vector<NameValueList::Entry>;

// Set and Find match names without case. Setting an existing name changes only its value and keeps
// its place and first spelling.
TEST(NameValueList, NamesIgnoreCaseAndKeepTheirPlace) {
  NameValueList list;
  list.Set("Accept", "a");
  list.Set("Header", "h");
  list.Set("ACCEPT", "b"); // replaces in place, keeps the first spelling
  list.Set("X", "k=v=w");  // values may hold "="
  EXPECT_EQ(list.Entries(), (EntryList{{"Accept", "b"}, {"Header", "h"}, {"X", "k=v=w"}}));
  ASSERT_NE(list.Find("accept"), nullptr);
  EXPECT_EQ(*list.Find("accept"), "b");
}

// An empty value removes an existing entry ("a" removes "A") and adds nothing for a new name.
// Remove also matches without case.
TEST(NameValueList, EmptyValueRemovesOrDoesNothing) {
  NameValueList list;
  list.Set("A", "1");
  list.Set("B", "2");
  list.Set("a", "");
  list.Set("C", "");
  EXPECT_EQ(list.Entries(), (EntryList{{"B", "2"}}));
  list.Remove("b");
  EXPECT_TRUE(list.Empty());
}

class OfflineRequest : public TRestRequest {
protected:
  // Returning nullptr instead of sending lets a request be built and its URL tested without a
  // network.
  std::shared_ptr<IRestResponse> InternalExecute() override { return nullptr; }
};

// Placeholders match names without case, so {Id} and {ID} both take "id", and an unknown {other}
// stays as written. Query values are URL-encoded and kept in insertion order, and a parameter with
// an empty value is dropped.
TEST(BuildUrl, PlaceholdersAndQueryAreEncoded) {
  OfflineRequest request;
  request.SetUrl("https://h.test/a/{Id}/b/{ID}/{other}");
  request.AddUrlParam("id", "ş /?");
  request.AddQueryParam("q", "a b&c");
  request.AddQueryParam("r", "1");
  request.AddQueryParam("empty", "");
  const std::string id = text::UrlEncode("ş /?");
  EXPECT_EQ(request.BuildUrl(), "https://h.test/a/" + id + "/b/" + id +
                                    "/{other}?q=" + text::UrlEncode("a b&c") + "&r=1");
}

TEST(BuildUrl, WithoutParametersIsTheUrlUnchanged) {
  OfflineRequest request;
  request.SetUrl("https://h.test/api/X?already=1");
  EXPECT_EQ(request.BuildUrl(), "https://h.test/api/X?already=1");
}

} // namespace
} // namespace vx
