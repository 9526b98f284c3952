#pragma once

#include "platform/mv3d/load/loader.h"
#include "platform/mv3d/parse/document.h"

namespace korvo::mv3d {

/** Loads a VRML file together with the files of its EXTERNPROTOs. Destroying it cancels that. */
class DocumentLoad {
 public:
  /** The document is null when no URL gave one. It is never called before the constructor has returned. */
  using Done =
      std::function<void(const std::shared_ptr<const Document>& document, const std::string& fragment)>;

  DocumentLoad(Loader& loader, MFString urls, OriginPtr origin, Done done);
  DocumentLoad(const DocumentLoad&) = delete;
  DocumentLoad& operator=(const DocumentLoad&) = delete;

  /** Why the last file that arrived was refused; nothing when none was. */
  const std::optional<ParseProblem>& problem() const { return problem_; }

 private:
  bool Accept(const Loader::File& file);
  void Define(Prototype& external, const std::shared_ptr<const Document>& library, const std::string& name);
  void Finish();

  Loader& loader_;
  Done done_;
  std::shared_ptr<Document> document_;
  std::string fragment_;
  std::optional<ParseProblem> problem_;
  std::vector<std::unique_ptr<DocumentLoad>> libraries_;
  std::size_t librariesMissing_ = 0;
  Loader::Ticket ticket_;
};

}  // namespace korvo::mv3d
