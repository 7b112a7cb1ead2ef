// Ownership of nested records and lists: setters free what they replace, lists own their items
// (nil items included), and self-typed chains as deep as JSON allows read, write and free safely.
// Leaks and double frees show under AddressSanitizer.
#include "records/records.h"
#include "support/run_on_stack.h"

#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <utility>

namespace vx {
namespace {

using DraftResponse = TIntegrationCreateTaslakFaturaToGidenFaturaCommandResponse;

// The second SetJwtToken must free the first token, and setting nullptr frees the second; a leak
// of either would show under AddressSanitizer. Comparing with the held pointer shows the record
// keeps the very object it was handed.
TEST(Ownership, SettersReplaceAndFree) {
  TIntegrationLoginCommandResponse response;
  auto first = std::make_unique<TJwtToken>();
  first->SetAccessToken("first");
  response.SetJwtToken(std::move(first));
  auto second = std::make_unique<TJwtToken>();
  TJwtToken* held = second.get();
  response.SetJwtToken(std::move(second));
  EXPECT_EQ(response.JwtToken(), held);
  response.SetJwtToken(nullptr);
  EXPECT_EQ(response.JwtToken(), nullptr);

  // A fresh invoice already owns an empty line list made by its constructor, so InvoiceDetail can
  // be used before any setter is called.
  TIntegrationGidenFaturaItemDto invoice;
  ASSERT_NE(invoice.InvoiceDetail(), nullptr);
  invoice.InvoiceDetail()->Add(std::make_unique<TIntegrationGidenFaturaMalHizmetSatirItemDto>());
  // Replacing the list frees the old one together with the line it owned; the new list starts
  // empty.
  invoice.SetInvoiceDetail(std::make_unique<TIntegrationGidenFaturaMalHizmetSatirItemDtoList>());
  EXPECT_TRUE(invoice.InvoiceDetail()->empty());
}

// A const record hands out const children and a const list const items; a mutable one mutable
// ones, all naming the same objects.
TEST(Ownership, ConstRecordsHandOutConstChildren) {
  using Invoice = TIntegrationGidenFaturaItemDto;
  using Lines = TIntegrationGidenFaturaMalHizmetSatirItemDtoList;
  using Line = TIntegrationGidenFaturaMalHizmetSatirItemDto;
  // Checked at compile time: constness passes from the record to its child list and from the list
  // to its items, through both operator[] and at.
  static_assert(
      std::is_same_v<decltype(std::declval<const Invoice&>().InvoiceDetail()), const Lines*>);
  static_assert(std::is_same_v<decltype(std::declval<Invoice&>().InvoiceDetail()), Lines*>);
  static_assert(std::is_same_v<decltype(std::declval<const Lines&>()[0]), const Line*>);
  static_assert(std::is_same_v<decltype(std::declval<const Lines&>().at(0)), const Line*>);
  static_assert(std::is_same_v<decltype(std::declval<Lines&>()[0]), Line*>);
  static_assert(std::is_same_v<decltype(std::declval<Lines&>().at(0)), Line*>);

  Invoice invoice;
  invoice.InvoiceDetail()->Add(std::make_unique<Line>());
  const Invoice& view = invoice;
  // The const view and the mutable record return the same pointers, so constness changes only the
  // pointer type, not the object reached.
  EXPECT_EQ(view.InvoiceDetail(), invoice.InvoiceDetail());
  EXPECT_EQ(view.InvoiceDetail()->at(0), invoice.InvoiceDetail()->at(0));
}

// The three texts give invoiceDetail a null, a number and an array holding a nil item. Each read
// must leave no leak of the list the constructor made, which AddressSanitizer would report, and
// must still yield a record.
TEST(Ownership, ReadingOverAConstructorMadeListFreesIt) {
  TJsonConverter converter;
  for (const char* text : {R"({"invoiceDetail":null})", R"({"invoiceDetail":5})",
                           R"({"invoiceDetail":[{},null,{}]})"}) {
    SCOPED_TRACE(text);
    std::unique_ptr<TIntegrationGidenFaturaItemDto> invoice =
        converter.TIntegrationGidenFaturaItemDtoFromJson(text);
    ASSERT_NE(invoice, nullptr);
  }
}

TEST(Ownership, ListsKeepNilItems) {
  TJsonConverter converter;
  // "x" is not an object, so it becomes a nil item just as null does; the list keeps all four
  // places.
  std::unique_ptr<TLogItemDtoList> list =
      converter.TLogItemDtoListFromJson(R"([{"message":"a"},"x",null,{"logType":"b"}])");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 4u);
  EXPECT_EQ((*list)[0]->Message(), "a");
  EXPECT_EQ((*list)[1], nullptr);
  EXPECT_EQ(list->at(2), nullptr);
  EXPECT_EQ(list->at(3)->LogType(), "b");
  // Deleting item 0 leaves [nil, nil, {logType b}]; adding nullptr brings the list back to four
  // items, three of them nil.
  list->Delete(0);
  list->Add(nullptr);
  int nil = 0;
  for (const auto& item : *list)
    nil += item == nullptr;
  EXPECT_EQ(nil, 3);
  // Each nil item is written as null, and the last record writes only the one member it was given.
  EXPECT_EQ(converter.TLogItemDtoListToJson(list.get()), R"([null,null,{"logType":"b"},null])");
}

// "{"id":" repeated, then the innermost record, then the closing braces.
std::string Chain(int depth) {
  // Chain(3) traces as two prefixes, then {"refId":"end"}, then two braces:
  // {"id":{"id":{"refId":"end"}}}, three records nested three deep. Chain(1) is the innermost
  // record alone.
  std::string text;
  for (int i = 1; i < depth; ++i)
    text += R"({"id":)";
  text += R"({"refId":"end"})";
  text.append(static_cast<std::size_t>(depth - 1), '}');
  return text;
}

// Counts the records by following Id() until it is null; a null start gives 0.
int Depth(const DraftResponse* response) {
  int depth = 0;
  for (; response; response = response->Id())
    ++depth;
  return depth;
}

TEST(Ownership, SelfTypedChainAsDeepAsJsonAllows) {
  // The body runs on a stack of its own of 1 << 20 bytes (1 MiB), so a chain this deep does not
  // depend on the size of the test thread's stack.
  test::RunOnStack(1 << 20, [] {
    TJsonConverter converter;
    // kMaxDepth records, one nesting level each: the deepest text the parser still accepts.
    const std::string text = Chain(json::kMaxDepth);
    std::unique_ptr<DraftResponse> chain =
        converter.TIntegrationCreateTaslakFaturaToGidenFaturaCommandResponseFromJson(text);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(Depth(chain.get()), json::kMaxDepth);
    // Writing reproduces the text exactly, so every level survives the round trip.
    EXPECT_EQ(
        converter.TIntegrationCreateTaslakFaturaToGidenFaturaCommandResponseToJson(chain.get()),
        text);

    // One level deeper is no longer JSON the parser accepts.
    EXPECT_EQ(converter.TIntegrationCreateTaslakFaturaToGidenFaturaCommandResponseFromJson(
                  Chain(json::kMaxDepth + 1)),
              nullptr);
  });
}

TEST(Ownership, SelfTypedChainBuiltBySetters) {
  test::RunOnStack(1 << 20, [] {
    auto chain = std::make_unique<DraftResponse>();
    // Each pass hands the whole chain to a new outer record through SetId. One start record plus
    // kMaxDepth - 1 passes gives kMaxDepth records.
    for (int i = 1; i < json::kMaxDepth; ++i) {
      auto outer = std::make_unique<DraftResponse>();
      outer->SetId(std::move(chain));
      chain = std::move(outer);
    }
    EXPECT_EQ(Depth(chain.get()), json::kMaxDepth);
    TJsonConverter converter;
    // This round trip goes through a json value tree rather than text, and the copy read back from
    // it has the same depth.
    json::ValuePtr value = ToJsonValue(converter, chain.get());
    EXPECT_EQ(Depth(FromJsonValue<DraftResponse>(converter, value.get()).get()), json::kMaxDepth);
  });
}

} // namespace
} // namespace vx
