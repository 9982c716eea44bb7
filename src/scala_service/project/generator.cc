/*
 * Generates the fixed files a Scala Akka service project needs around the other generators'
 * sources: the build files, the configuration, the shared declarations and a Main. The templates
 * are string constants registered by name. Gen fills them from one record per description root,
 * built from the layout's base package, the project's name and version, and the version table
 * parsed by Versions. Main alone gets extra data: the HTTP services whose service has a schema of
 * the same name, together with the imports of their behaviours and routes.
 */
#include "scala_service/project/generator.h"

#include "codegen/naming.h"
#include "codegen/scala/header.h"
#include "codegen/scala/naming.h"
#include "codegen/template_registry.h"
#include "dsl/expr/http.h"
#include "dsl/expr/root.h"
#include "scala_service/common/layout.h"
#include "scala_service/common/model.h"
#include "scala_service/common/scala_file.h"

namespace vantor::scala_service::project {
namespace {

namespace expr = dsl::expr;

// The versions every generated build names, in one place: Akka 2.6 and the libraries built for
// it, on Scala 2.13.
constexpr char kVersions[] = R"(scala 2.13.12
akka 2.6.20
akka-http 10.2.10
akka-persistence-jdbc 5.0.4
slick 3.3.3
postgresql 42.5.4
joda-time 2.12.5
scalatest 3.2.15
scala-maven-plugin 4.8.1
scalatest-maven-plugin 2.2.0
maven-surefire-plugin 3.0.0
sbt 1.9.9
)";

// Maven builds and tests the project (scala-maven-plugin compiles, scalatest-maven-plugin runs
// the ScalaTest suites; surefire, which knows no ScalaTest, stands aside).
constexpr char kPom[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<project xmlns="http://maven.apache.org/POM/4.0.0" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="http://maven.apache.org/POM/4.0.0 http://maven.apache.org/xsd/maven-4.0.0.xsd">
  <modelVersion>4.0.0</modelVersion>
  <groupId>com.orvane</groupId>
  <artifactId>{{ .Artifact }}</artifactId>
  <version>{{ .Version }}</version>
  <properties>
    <project.build.sourceEncoding>UTF-8</project.build.sourceEncoding>
    <scala.version>{{ .V.scala }}</scala.version>
    <akka.version>{{ .V.akka }}</akka.version>
    <akka.http.version>{{ .V.akkahttp }}</akka.http.version>
    <slick.version>{{ .V.slick }}</slick.version>
  </properties>
  <dependencies>
    <dependency><groupId>org.scala-lang</groupId><artifactId>scala-library</artifactId><version>${scala.version}</version></dependency>
{{- range .AkkaModules }}
    <dependency><groupId>com.typesafe.akka</groupId><artifactId>{{ . }}_2.13</artifactId><version>${akka.version}</version></dependency>
{{- end }}
    <dependency><groupId>com.typesafe.akka</groupId><artifactId>akka-http_2.13</artifactId><version>${akka.http.version}</version></dependency>
    <dependency><groupId>com.typesafe.akka</groupId><artifactId>akka-http-spray-json_2.13</artifactId><version>${akka.http.version}</version></dependency>
    <dependency><groupId>com.lightbend.akka</groupId><artifactId>akka-persistence-jdbc_2.13</artifactId><version>{{ .V.jdbc }}</version></dependency>
    <dependency><groupId>com.typesafe.slick</groupId><artifactId>slick_2.13</artifactId><version>${slick.version}</version></dependency>
    <dependency><groupId>com.typesafe.slick</groupId><artifactId>slick-hikaricp_2.13</artifactId><version>${slick.version}</version></dependency>
    <dependency><groupId>org.postgresql</groupId><artifactId>postgresql</artifactId><version>{{ .V.postgresql }}</version></dependency>
    <dependency><groupId>joda-time</groupId><artifactId>joda-time</artifactId><version>{{ .V.joda }}</version></dependency>
    <dependency><groupId>org.scalatest</groupId><artifactId>scalatest_2.13</artifactId><version>{{ .V.scalatest }}</version><scope>test</scope></dependency>
    <dependency><groupId>com.typesafe.akka</groupId><artifactId>akka-http-testkit_2.13</artifactId><version>${akka.http.version}</version><scope>test</scope></dependency>
{{- range .AkkaTestModules }}
    <dependency><groupId>com.typesafe.akka</groupId><artifactId>{{ . }}_2.13</artifactId><version>${akka.version}</version><scope>test</scope></dependency>
{{- end }}
  </dependencies>
  <build>
    <sourceDirectory>src/main/scala</sourceDirectory>
    <testSourceDirectory>src/test/scala</testSourceDirectory>
    <plugins>
      <plugin>
        <groupId>net.alchim31.maven</groupId>
        <artifactId>scala-maven-plugin</artifactId>
        <version>{{ .V.scalaplugin }}</version>
        <configuration>
          <scalaVersion>${scala.version}</scalaVersion>
          <args><arg>-deprecation</arg><arg>-feature</arg></args>
        </configuration>
        <executions>
          <execution><goals><goal>compile</goal><goal>testCompile</goal></goals></execution>
        </executions>
      </plugin>
      <plugin>
        <groupId>org.apache.maven.plugins</groupId>
        <artifactId>maven-surefire-plugin</artifactId>
        <version>{{ .V.surefire }}</version>
        <configuration><skipTests>true</skipTests></configuration>
      </plugin>
      <plugin>
        <groupId>org.scalatest</groupId>
        <artifactId>scalatest-maven-plugin</artifactId>
        <version>{{ .V.scalatestplugin }}</version>
        <configuration>
          <reportsDirectory>${project.build.directory}/surefire-reports</reportsDirectory>
          <junitxml>.</junitxml>
        </configuration>
        <executions>
          <execution><id>test</id><goals><goal>test</goal></goals></execution>
        </executions>
      </plugin>
    </plugins>
  </build>
</project>
)";
// The keys under .V come from Versions, which strips dashes and renames a few names, so .V.jdbc,
// .V.joda, .V.scalaplugin, .V.scalatestplugin and .V.surefire must match the renames there.
// AkkaModules and AkkaTestModules each expand to one dependency per name, with the _2.13 suffix
// written out.
VANTOR_BUILTIN_TEMPLATE(kPom, "scala/maven-pom",
                        "pom.xml: the Maven build with the Akka, Slick and test dependencies");

// The sbt build declares the same dependencies as the pom from the same record, so both builds pin
// identical versions. Here %% makes sbt append the Scala binary suffix that the pom writes by
// hand.
constexpr char kBuildSbt[] = R"(ThisBuild / scalaVersion := "{{ .V.scala }}"
ThisBuild / organization := "com.orvane"
ThisBuild / version := "{{ .Version }}"

val akkaVersion = "{{ .V.akka }}"
val akkaHttpVersion = "{{ .V.akkahttp }}"
val slickVersion = "{{ .V.slick }}"

lazy val root = (project in file("."))
  .settings(
    name := "{{ .Artifact }}",
    scalacOptions ++= Seq("-deprecation", "-feature"),
    libraryDependencies ++= Seq(
{{- range .AkkaModules }}
      "com.typesafe.akka" %% "{{ . }}" % akkaVersion,
{{- end }}
      "com.typesafe.akka" %% "akka-http" % akkaHttpVersion,
      "com.typesafe.akka" %% "akka-http-spray-json" % akkaHttpVersion,
      "com.lightbend.akka" %% "akka-persistence-jdbc" % "{{ .V.jdbc }}",
      "com.typesafe.slick" %% "slick" % slickVersion,
      "com.typesafe.slick" %% "slick-hikaricp" % slickVersion,
      "org.postgresql" % "postgresql" % "{{ .V.postgresql }}",
      "joda-time" % "joda-time" % "{{ .V.joda }}",
      "org.scalatest" %% "scalatest" % "{{ .V.scalatest }}" % Test,
      "com.typesafe.akka" %% "akka-http-testkit" % akkaHttpVersion % Test,
{{- range .AkkaTestModules }}
      "com.typesafe.akka" %% "{{ . }}" % akkaVersion % Test,
{{- end }}
    ),
    Test / fork := true
  )
)";
VANTOR_BUILTIN_TEMPLATE(kBuildSbt, "scala/sbt-build",
                        "build.sbt: the sbt build with the Akka, Slick and test dependencies");

// The sbt version comes from the same version table as the dependencies.
constexpr char kBuildProperties[] = R"(sbt.version={{ .V.sbt }}
)";
VANTOR_BUILTIN_TEMPLATE(kBuildProperties, "scala/sbt-build-properties",
                        "project/build.properties: the sbt version");

// One node of a cluster by default: it joins itself (the seed node is its own address). The
// journal, snapshots and Slick share one PostgreSQL database, read with akka-persistence-jdbc's
// table layout of journal and snapshot (the legacy DAOs); each setting can be overridden by the
// environment variable beside it.
constexpr char kApplicationConf[] = R"(postgres {
  host = "127.0.0.1"
  host = ${?POSTGRES_HOST}
  port = 5432
  port = ${?POSTGRES_PORT}
  database = "{{ .Database }}"
  database = ${?POSTGRES_DB}
  user = "postgres"
  user = ${?POSTGRES_USER}
  password = ""
  password = ${?POSTGRES_PASSWORD}
}

http {
  host = "127.0.0.1"
  host = ${?HTTP_HOST}
  port = 8080
  port = ${?HTTP_PORT}
}

event-processor {
  tag-prefix = "{{ .Database }}"
  parallelism = 4
}

akka {
  loglevel = INFO
  actor {
    provider = cluster
    serialization-bindings {
      "{{ .Base }}.common.JacksonCborSerializable" = jackson-cbor
    }
  }
  remote.artery.canonical {
    hostname = "127.0.0.1"
    port = 2551
    port = ${?AKKA_PORT}
  }
  cluster {
    seed-nodes = ["akka://{{ .SystemName }}@"${akka.remote.artery.canonical.hostname}":"${akka.remote.artery.canonical.port}]
    downing-provider-class = "akka.cluster.sbr.SplitBrainResolverProvider"
    sharding.remember-entities-store = eventsourced
  }
  persistence {
    journal.plugin = "jdbc-journal"
    snapshot-store.plugin = "jdbc-snapshot-store"
  }
}

slick.db {
  url = "jdbc:postgresql://"${postgres.host}":"${postgres.port}"/"${postgres.database}
  user = ${postgres.user}
  password = ${postgres.password}
  driver = "org.postgresql.Driver"
  connectionPool = "HikariCP"
  numThreads = 5
  maxConnections = 5
  minConnections = 1
}

akka-persistence-jdbc.shared-databases.slick {
  profile = "slick.jdbc.PostgresProfile$"
  db = ${slick.db}
}

jdbc-journal {
  use-shared-db = "slick"
  dao = "akka.persistence.jdbc.journal.dao.legacy.ByteArrayJournalDao"
}

jdbc-snapshot-store {
  use-shared-db = "slick"
  dao = "akka.persistence.jdbc.snapshot.dao.legacy.ByteArraySnapshotDao"
}

jdbc-read-journal {
  use-shared-db = "slick"
  dao = "akka.persistence.jdbc.query.dao.legacy.ByteArrayReadJournalDao"
}
)";
// The seed node address repeats SystemName, which Main also gives the actor system, so the single
// node joins its own cluster. In HOCON, each ${?VAR} line replaces the default above it only when
// the variable is set. The database name and the tag prefix both come from the Database value.
VANTOR_BUILTIN_TEMPLATE(
    kApplicationConf, "scala/application-conf",
    "application.conf: the database, persistence, cluster and serialisation settings");

// The route tests join their own one-node cluster (named after the test) on a port of their
// own, so the seed nodes of the application are left out.
constexpr char kApplicationTestConf[] = R"(include "application"

akka.cluster.seed-nodes = []
akka.remote.artery.canonical.port = 2551
akka.remote.artery.canonical.port = ${?AKKA_TEST_PORT}
)";
// The test configuration includes application.conf and empties its seed nodes. AKKA_TEST_PORT,
// when set, moves the test node off the application's port.
VANTOR_BUILTIN_TEMPLATE(kApplicationTestConf, "scala/application-test-conf",
                        "application-test.conf: the route tests' settings over application.conf");

constexpr char kJacksonCborSerializable[] =
    R"(// Marks the messages, events and states Akka serialises with Jackson's CBOR format
// (application.conf binds it to jackson-cbor).
trait JacksonCborSerializable
)";
// The serialization-bindings block of application.conf names this trait under the base package's
// common package, where Gen writes it, so the two must move together.
VANTOR_BUILTIN_TEMPLATE(kJacksonCborSerializable, "scala/jackson-cbor-serializable-trait",
                        "common: the marker trait of messages Akka serialises with Jackson CBOR");

constexpr char kEventProcessorSettings[] =
    R"(// How the entity behaviours tag their events: the tag prefix, and how many partitions they
// spread them over (event-processor in application.conf).
final case class EventProcessorSettings(tagPrefix: String, parallelism: Int)

object EventProcessorSettings {
  def apply(system: ActorSystem[_]): EventProcessorSettings =
    apply(system.settings.config.getConfig("event-processor"))

  def apply(config: Config): EventProcessorSettings =
    EventProcessorSettings(config.getString("tag-prefix"), config.getInt("parallelism"))
}
)";
// Reads the event-processor block of application.conf; its tag prefix is the Database value that
// Gen computes.
VANTOR_BUILTIN_TEMPLATE(kEventProcessorSettings, "scala/event-processor-settings-object",
                        "common: the event tag prefix and parallelism read from application.conf");

// `slick.db` reads as the project's database wherever the profile's api is imported: the api
// carries a member named slick, which the import puts before the library's own package.
constexpr char kCustomPostgresProfile[] = R"(trait CustomPostgresProfile extends PostgresProfile {
  trait CustomApi extends API {
    val slick: SlickDatabase.type = SlickDatabase
  }

  override val api: CustomApi = new CustomApi {}
}

object CustomPostgresProfile extends CustomPostgresProfile

// The database of the slick.db block of application.conf, opened on first use.
object SlickDatabase {
  lazy val db: PostgresProfile.backend.Database = PostgresProfile.backend.Database.forConfig("slick.db")
}
)";
// Gen writes this under infrastructure.slick.postgres with only PostgresProfile imported. The
// database opens from the slick.db block, which application.conf also shares with the persistence
// plugins.
VANTOR_BUILTIN_TEMPLATE(kCustomPostgresProfile, "scala/custom-postgres-profile-object",
                        "Slick: the PostgreSQL profile and the database it opens");

constexpr char kResponses[] =
    R"(// The envelope every route answers with: code 0, "ok" and the data on success; another code and
// the reason on failure.
trait SuccessResponse {
  def code: Int
  def msg: String
}

final case class FailResponse(code: Int, msg: String)
)";
// Only the failure envelope is a case class; success responses implement the trait.
// ResponseJsonSupport provides the JSON format of FailResponse alone.
VANTOR_BUILTIN_TEMPLATE(
    kResponses, "scala/responses",
    "HTTP protocol: the success and failure envelopes every route answers with");

constexpr char kResponseJsonSupport[] = R"(trait ResponseJsonSupport extends SprayJsonSupport {
  import DefaultJsonProtocol._

  implicit val failResponseFormat: RootJsonFormat[FailResponse] = jsonFormat2(FailResponse)
}
)";
VANTOR_BUILTIN_TEMPLATE(kResponseJsonSupport, "scala/response-json-support-trait",
                        "HTTP protocol: the spray-json format of the failure envelope");

// Every shard entity exists: it answers with its own id, which the shard repositories keep their
// entities under.
constexpr char kEntityEntityBehavior[] = R"(object EntityEntityBehavior {
  // The shard entity of requests that name none.
  val DefaultEntityId: String = "default"

  sealed trait InMessage extends JacksonCborSerializable {
    def entityId: String
  }

  final case class GetEntityQuery(entityId: String, replyTo: ActorRef[EntityData]) extends InMessage

  final case object GracefulStop extends InMessage {
    override def entityId: String = ""
  }

  final case class ShardEntity(entityId: String) extends JacksonCborSerializable

  final case class EntityData(entity: Option[ShardEntity]) extends JacksonCborSerializable

  val EntityKey: EntityTypeKey[InMessage] = EntityTypeKey[InMessage]("Entity")

  def apply(entityId: String): Behavior[InMessage] = Behaviors.receiveMessage {
    case GetEntityQuery(_, replyTo) =>
      replyTo ! EntityData(Some(ShardEntity(entityId)))
      Behaviors.same
    case GracefulStop => Behaviors.stopped
  }

  def initShardRegion(system: ActorSystem[_]): ActorRef[InMessage] =
    ClusterSharding(system).init(
      Entity(EntityKey)(entityContext => EntityEntityBehavior(entityContext.entityId))
        .withMessageExtractor(new HashCodeNoEnvelopeMessageExtractor[InMessage](numberOfShards = 30) {
          override def entityId(message: InMessage): String = message.entityId
        })
        .withStopMessage(GracefulStop))
}
)";
// Messages reach an entity by their own entityId through a hash extractor over 30 shards.
// GracefulStop is registered as the stop message that sharding sends when it stops an entity, and
// the behaviour stops on it.
VANTOR_BUILTIN_TEMPLATE(kEntityEntityBehavior, "scala/entity-entity-behavior-object-struct",
                        "actors: the cluster-sharding entity that answers with its own entity id");

constexpr char kMain[] =
    R"(// Starts the actor system (one cluster node, application.conf) with every service's entity
// shard region and proxy, and serves their routes.
object Main {
  def main(args: Array[String]): Unit = {
    ActorSystem[Nothing](Behaviors.setup[Nothing] { context =>
      implicit val system: ActorSystem[Nothing] = context.system
{{- range .Services }}
      val {{ .ServiceLower }}ShardRegion = {{ .ServiceUpper }}EntityBehavior.initShardRegion(system)
      val {{ .ServiceLower }}ServiceActor = context.spawn({{ .ServiceUpper }}ServiceBehavior({{ .ServiceLower }}ShardRegion), "{{ .ServiceLower }}ServiceActor")
{{- end }}
      val routes: Route = concat(
{{- range .Services }}
        new {{ .RouteUpper }}Route({{ .ServiceLower }}ServiceActor).{{ .RouteLower }}Route(),
{{- end }}
      )
      val http = system.settings.config.getConfig("http")
      Http().newServerAt(http.getString("host"), http.getInt("port")).bind(routes)
      Behaviors.empty
    }, "{{ .SystemName }}")
  }
}
)";
// For each entry of Services, Main creates one shard region, one service actor and one route. The
// service's raw name names both vals and the actor. The actor system is named SystemName, matching
// the seed node in application.conf.
VANTOR_BUILTIN_TEMPLATE(kMain, "scala/main-object",
                        "Main.scala: starts the actor system and serves every service's routes");

// Each module is written into both builds with the Akka version, in this order.
const std::vector<std::string> kAkkaModules = {
    "akka-actor-typed",
    "akka-cluster-typed",
    "akka-cluster-sharding-typed",
    "akka-persistence-typed",
    "akka-persistence-query",
    "akka-serialization-jackson",
    "akka-stream",
    "akka-cluster-tools",
    "akka-persistence",
};
// These are added to both builds in test scope only.
const std::vector<std::string> kAkkaTestModules = {"akka-stream-testkit", "akka-testkit",
                                                   "akka-actor-testkit-typed"};

// Turns the version table into a record keyed for the templates. Each line is split at its first
// space: the name, with its dashes removed, becomes the key and the rest becomes the value. For
// example, "akka-persistence-jdbc 5.0.4" gives the key akkapersistencejdbc, which is renamed jdbc,
// with the value 5.0.4. The loop relies on every line, the last included, ending in a newline: at
// then steps past it and stops exactly at the end of the text.
codegen::Record Versions() {
  codegen::Record versions;
  const std::string text = kVersions;
  // Template keys are identifiers: the names lose their dashes.
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t space = line.find(' ');
    std::string key;
    for (char c : line.substr(0, space)) {
      if (c != '-') key += c;
    }
    // Long names get shorter keys, and the templates use these keys, not the stripped names.
    if (key == "akkapersistencejdbc") key = "jdbc";
    if (key == "jodatime") key = "joda";
    if (key == "scalamavenplugin") key = "scalaplugin";
    if (key == "scalatestmavenplugin") key = "scalatestplugin";
    if (key == "mavensurefireplugin") key = "surefire";
    versions.Set(key, line.substr(space + 1));
  }
  return versions;
}

// Copies the names into a template list so the templates can range over them.
codegen::List Names(const std::vector<std::string>& names) {
  codegen::List list;
  for (const std::string& n : names) list.emplace_back(n);
  return list;
}

// A file of the project that is not Scala source: one section, no header.
codegen::File PlainFile(const std::string& path, const std::string& name, const char* source,
                        codegen::Value data) {
  codegen::File file;
  file.RelativePath = path;
  // The file is written only when absent, so a second run leaves an existing file untouched and
  // lists nothing.
  file.SkipExist = true;
  file.SectionTemplates.push_back(codegen::scala::Section(name, source, std::move(data)));
  return file;
}

}  // namespace

Generator::Generator(const Options& options)
    : subProjectName_(options.sub_project_name), parentModuleName_(options.parent_module_name) {}

// Builds one shared record per description root and emits the same fixed set of files from it,
// then Main. Roots of other kinds are skipped. The checks that can throw (layout, parent module,
// service names and HTTP names) all run before the files are returned, so an error leaves nothing
// to write.
std::vector<codegen::File> Generator::Gen(const std::vector<dsl::Root*>& roots) {
  std::vector<codegen::File> files;
  for (dsl::Root* r : roots) {
    auto* root = dynamic_cast<expr::RootExpr*>(r);
    if (root == nullptr) continue;
    const common::Layout layout(*root, subProjectName_);
    // The parent module is checked even when no service uses it, so a name like ../x is refused
    // for any description.
    const std::string& parent = common::CheckedModule("父模块名称", parentModuleName_);
    const std::string base = layout.BasePackage();
    // The actor system's name is the base package with its dots turned to dashes: a.b.myshop gives
    // a-b-myshop. Database, below, cuts the length of the fixed organisation prefix from the front
    // of that name. For packages under that prefix it is what follows, such as myshop, or
    // myshop-ordersvc for a sub-project. It names the PostgreSQL database and the event tag
    // prefix.
    std::string system_name = base;
    for (char& c : system_name) {
      if (c == '.') c = '-';
    }
    const std::string project = root->Project ? root->Project->Name : "";
    codegen::Record data;
    // The artifact is the project name, or the project name and the sub-project name joined by a
    // dash: shop and order-svc give shop-order-svc. A missing project gives an empty name, and the
    // version then falls back to 0.1.0.
    data.Set("Artifact", subProjectName_.empty() ? project : project + "-" + subProjectName_)
        .Set("Version",
             root->Project && !root->Project->Version.empty() ? root->Project->Version : "0.1.0")
        .Set("V", Versions())
        .Set("AkkaModules", Names(kAkkaModules))
        .Set("AkkaTestModules", Names(kAkkaTestModules))
        .Set("Base", base)
        .Set("SystemName", system_name)
        .Set("Database", system_name.substr(std::string("com-orvane-").size()));

    // Build and configuration files go under the project folder given by the layout, which for a
    // sub-project is its own folder.
    files.push_back(PlainFile(layout.ProjectFile("pom.xml"), "maven-pom", kPom, data));
    files.push_back(PlainFile(layout.ProjectFile("build.sbt"), "sbt-build", kBuildSbt, data));
    files.push_back(PlainFile(layout.ProjectFile("project/build.properties"),
                              "sbt-build-properties", kBuildProperties, data));
    files.push_back(PlainFile(layout.ProjectFile("src/main/resources/application.conf"),
                              "application-conf", kApplicationConf, data));
    files.push_back(PlainFile(layout.ProjectFile("src/test/resources/application-test.conf"),
                              "application-test-conf", kApplicationTestConf, data));

    // Each shared Scala declaration goes to a package under the base package. The import lists
    // here are exactly what each template's body names, since the template texts carry no imports.
    const std::string common_pack = layout.Package("common");
    files.push_back(common::ScalaFile(layout.Path("common", "JacksonCborSerializable.scala"),
                                      common_pack, {}, "jackson-cbor-serializable-trait",
                                      kJacksonCborSerializable, codegen::Record()));
    files.push_back(common::ScalaFile(
        layout.Path("common", "EventProcessorSettings.scala"), common_pack,
        {"akka.actor.typed.ActorSystem", "com.typesafe.config.Config"},
        "event-processor-settings-object", kEventProcessorSettings, codegen::Record()));
    files.push_back(common::ScalaFile(
        layout.Path("infrastructure.slick.postgres", "CustomPostgresProfile.scala"),
        layout.Package("infrastructure.slick.postgres"), {"slick.jdbc.PostgresProfile"},
        "custom-postgres-profile-object", kCustomPostgresProfile, codegen::Record()));
    // ResponseJsonSupport imports FailResponse by the full name of the response package computed
    // here.
    const std::string response = layout.Package("actor.http.protocol.response");
    files.push_back(
        common::ScalaFile(layout.Path("actor.http.protocol.response", "Responses.scala"), response,
                          {}, "responses", kResponses, codegen::Record()));
    files.push_back(common::ScalaFile(
        layout.Path("actor.http.protocol.json", "ResponseJsonSupport.scala"),
        layout.Package("actor.http.protocol.json"),
        {response + ".FailResponse", "akka.http.scaladsl.marshallers.sprayjson.SprayJsonSupport",
         "spray.json.{DefaultJsonProtocol, RootJsonFormat}"},
        "response-json-support-trait", kResponseJsonSupport, codegen::Record()));
    files.push_back(common::ScalaFile(
        layout.Path("actor.behaviors.domain", "EntityEntityBehavior.scala"),
        layout.Package("actor.behaviors.domain"),
        {common_pack + ".JacksonCborSerializable", "akka.actor.typed.scaladsl.Behaviors",
         "akka.actor.typed.{ActorRef, ActorSystem, Behavior}",
         "akka.cluster.sharding.typed.HashCodeNoEnvelopeMessageExtractor",
         "akka.cluster.sharding.typed.scaladsl.{ClusterSharding, Entity, EntityTypeKey}"},
        "entity-entity-behavior-object-struct", kEntityEntityBehavior, codegen::Record()));

    // Main serves every HTTP service whose service has a schema of its name: the services the
    // other generators make a route, a proxy and an entity behaviour for.
    std::vector<std::string> imports;
    // Filled in the order of the HTTP services; each kept service adds three imports and one
    // record to Main.
    codegen::List services;
    const expr::HTTPExpr* http = root->API ? root->API->HTTP : nullptr;
    // The conditional yields a vector by value, so a description without an HTTP block loops over
    // an empty one.
    for (const expr::HTTPServiceExpr* h :
         http ? http->Services : std::vector<expr::HTTPServiceExpr*>{}) {
      // Without a service, or without a schema named like it, there is no entity behaviour for
      // Main to start, so the HTTP service is left out rather than refused.
      if (h->Service == nullptr || root->Schema(h->Service->Name) == nullptr) continue;
      common::CheckServiceNames(*h->Service);
      codegen::scala::RequireWord("HTTP服务名称", h->Name());
      // Upper camel case names the Scala types, while the raw names go into the vals and the route
      // method. Service user and HTTP service user give UserEntityBehavior, userServiceActor and
      // new UserRoute(userServiceActor).userRoute().
      const std::string svc = codegen::CamelCase(h->Service->Name, true);
      const std::string route = codegen::CamelCase(h->Name(), true);
      // Behaviours lie in the parent module's sub-package and routes do not. With parent account,
      // the entity behaviour is imported from actor.behaviors.domain.account under the base
      // package.
      imports.push_back(layout.Package(common::WithModule("actor.behaviors.domain", parent)) + "." +
                        svc + "EntityBehavior");
      imports.push_back(layout.Package(common::WithModule("actor.behaviors.application", parent)) +
                        "." + svc + "ServiceBehavior");
      imports.push_back(layout.Package("actor.http.routes") + "." + route + "Route");
      services.emplace_back(codegen::Record()
                                .Set("ServiceUpper", svc)
                                .Set("ServiceLower", h->Service->Name)
                                .Set("RouteUpper", route)
                                .Set("RouteLower", h->Name()));
    }
    // The fixed imports follow the services' own imports, whatever services are served.
    for (const char* i : {"akka.actor.typed.ActorSystem", "akka.actor.typed.scaladsl.Behaviors",
                          "akka.http.scaladsl.Http", "akka.http.scaladsl.server.Directives._",
                          "akka.http.scaladsl.server.Route"}) {
      imports.push_back(i);
    }
    // Main's record is a copy, so Services reaches no other template.
    codegen::Record main = data;
    main.Set("Services", std::move(services));
    // Main sits in the base package's folder under src/main/scala, prefixed by the project folder
    // only for a sub-project. Base a.b.myshop gives src/main/scala/a/b/myshop/Main.scala.
    files.push_back(common::ScalaFile(
        (layout.HasSubProject() ? layout.ProjectFile("") : std::string()) + "src/main/scala/" +
            [&] {
              std::string path = base;
              for (char& c : path) {
                if (c == '.') c = '/';
              }
              return path;
            }() +
            "/Main.scala",
        base, imports, "main-object", kMain, std::move(main)));
  }
  return files;
}

}  // namespace vantor::scala_service::project
