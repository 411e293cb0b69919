#pragma once

#include <span>

// One row of a translation table: the Simplified Chinese key and its translation, both UTF-8.
struct TranslationPair {
    const char* key;
    const char* text;
};

// Each table lives in strings/Strings<Language>.cpp and defines its pairs in the keys' order.
namespace StringsEnglish {
std::span<const TranslationPair> pairs();
}
namespace StringsTraditionalChinese {
std::span<const TranslationPair> pairs();
}
namespace StringsJapanese {
std::span<const TranslationPair> pairs();
}
namespace StringsKorean {
std::span<const TranslationPair> pairs();
}
namespace StringsGerman {
std::span<const TranslationPair> pairs();
}
namespace StringsFrench {
std::span<const TranslationPair> pairs();
}
namespace StringsSpanish {
std::span<const TranslationPair> pairs();
}
namespace StringsBrazilianPortuguese {
std::span<const TranslationPair> pairs();
}
namespace StringsRussian {
std::span<const TranslationPair> pairs();
}
