/*
 * Fetches a VRML file, parses it, and then fetches the files of its EXTERNPROTOs through nested
 * loads on the same loader. The constructor places the order; the loader later calls Accept with
 * what arrives, until a file parses. Each library reports to Define, and the last report leads to
 * Finish, as does an order that ran out of URLs.
 */
#include "platform/mv3d/load/document_load.h"

namespace korvo::mv3d {

DocumentLoad::DocumentLoad(Loader& loader, MFString urls, OriginPtr origin, Done done)
    : loader_(loader),
      done_(std::move(done)),
      ticket_(loader.Fetch({std::move(urls), std::move(origin),
                            [this](const Loader::File& file) { return Accept(file); }, [this] { Finish(); },
                            [this](ZipProblem problem) {
                              using Cause = ParseProblem::Cause;
                              problem_ = ParseProblem{problem == ZipProblem::kTooLarge ? Cause::kFileTooLarge
                                                                                       : Cause::kBrokenGzip};
                            }})) {}

bool DocumentLoad::Accept(const Loader::File& file) {
  constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
  std::string_view text = file.bytes;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  ParseProblem problem;
  if (text.starts_with("#VRML V2.0")) {
    document_ = Parse(text, file.origin, {}, &problem);
  } else if (text.starts_with("#X3D")) {
    problem.cause = ParseProblem::Cause::kX3d;
  }
  if (!document_) {
    problem_ = std::move(problem);
    return false;
  }
  // An earlier URL may have been refused; that no longer counts once one has parsed.
  problem_.reset();

  fragment_ = file.fragment;
  // The full count is set before any load is made. With three externals, the third Define brings
  // it to 0 and finishes, whether or not the libraries were found.
  librariesMissing_ = document_->externals.size();
  for (const std::shared_ptr<Prototype>& external : document_->externals) {
    libraries_.push_back(std::make_unique<DocumentLoad>(
        loader_, external->urls, file.origin, [this, external](const auto& library, const std::string& name) {
          Define(*external, library, name);
        }));
  }
  if (librariesMissing_ == 0) Finish();
  return true;
}

// An EXTERNPROTO that cannot be found keeps its interface, and its instances do nothing.
void DocumentLoad::Define(Prototype& external, const std::shared_ptr<const Document>& library,
                          const std::string& name) {
  if (library) {
    const auto named = library->prototypes.find(name);
    const Prototype* found = named != library->prototypes.end() ? named->second.get() : nullptr;
    if (name.empty()) found = library->firstPrototype.get();
    // `found` points into the library, so the definition is given both.
    if (found) external.definition = {library, found};
  }
  if (--librariesMissing_ == 0) Finish();
}

// The owner may destroy this object from its callback.
void DocumentLoad::Finish() {
  // The callback and its arguments live in locals, and no member is touched after the call.
  const Done done = std::move(done_);
  const std::shared_ptr<const Document> document = std::move(document_);
  done(document, std::string(fragment_));
}

}  // namespace korvo::mv3d
