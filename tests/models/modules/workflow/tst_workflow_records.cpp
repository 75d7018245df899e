#include "core/decode_error.h"
#include "models/modules/workflow/workflow_mapper.h"
#include "models/modules/workflow/workflow_picture_mapper.h"
#include "support/json_compare.h"

#include <QTest>

namespace {
Json workflowJson() {
    return Json{{"id", "w1"},
                {"name", "ARBEITSABLAUFPumpe tauschen"},
                {"type", "completed"},
                {"created_at", "2024-03-01T08:00:00.000Z"},
                {"updated_at", "2024-03-05T10:30:00.250Z"},
                {"images", {"http://s/w/1/c.jpg", "http://s/w/1/a.jpg", "http://s/w/1/b.jpg"}}};
}

Json stepJson() {
    return Json{{"imageUrl", "http://s/w/1/a.jpg"}, {"name", "a.jpg"},
                {"username", "ivo"},                {"description", "Loosen the four bolts"},
                {"type", "uncompleted"},            {"created_at", "2024-03-05T10:00:00Z"},
                {"is_trashed", false},              {"title", "Step 1"}};
}

Json withMember(Json json, const char* key, Json value) {
    json[key] = std::move(value);
    return json;
}

Json without(Json json, const char* key) {
    json.erase(key);
    return json;
}

QDateTime utc(int day, int hour, int minute, int ms = 0) {
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute, 0, ms), Qt::UTC);
}
} // namespace

class TestWorkflowRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyTheExactWordCompletedIsCompleted_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("completed");
        QTest::newRow("completed") << "completed" << true;
        QTest::newRow("uncompleted") << "uncompleted" << false;
        QTest::newRow("capitalised") << "Completed" << false;
        QTest::newRow("trailing space") << "completed " << false;
        QTest::newRow("unknown kind") << "archived" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyTheExactWordCompletedIsCompleted() {
        QFETCH(QString, text);
        QFETCH(bool, completed);
        const WorkflowType expected = completed ? WorkflowType::completed : WorkflowType::uncompleted;
        QCOMPARE(workflowTypeFromString(text), expected);
        // The mappers read the kind the same way for both records.
        const auto workflow = WorkflowMapper::mapApiToEntity(
            WorkflowApiDto::fromJson(withMember(workflowJson(), "type", toStd(text))));
        QCOMPARE(workflow.type, expected);
        const auto step = WorkflowPictureMapper::mapApiToEntity(
            WorkflowPictureApiDto::fromJson(withMember(stepJson(), "type", toStd(text))));
        QCOMPARE(step.type, expected);
        // A kind's name reads back as that kind.
        QCOMPARE(workflowTypeFromString(workflowTypeName(expected)), expected);
    }

    void aWorkflowKeepsEveryField() {
        const WorkflowApiDto dto = WorkflowApiDto::fromJson(workflowJson());
        const WorkflowEntity workflow = WorkflowMapper::mapApiToEntity(dto);
        QCOMPARE(workflow.id, QStringLiteral("w1"));
        QCOMPARE(workflow.name, QStringLiteral("ARBEITSABLAUFPumpe tauschen"));
        QCOMPARE(workflow.type, WorkflowType::completed);
        QCOMPARE(workflow.createdAt, utc(1, 8, 0));
        QCOMPARE(workflow.updatedAt, utc(5, 10, 30, 250));
        // The server's first is the cover, not a sorted first.
        QCOMPARE(workflow.thumbnailUrl, QStringLiteral("http://s/w/1/c.jpg"));

        const Json written = dto.toJson();
        QCOMPARE_JSON(written["images"], workflowJson()["images"]);
        QCOMPARE(WorkflowApiDto::fromJson(written), dto);
    }

    void anEmptyImageListStaysEmpty() {
        const auto workflow =
            WorkflowMapper::mapApiToEntity(WorkflowApiDto::fromJson(withMember(workflowJson(), "images", Json::array())));
        QVERIFY(workflow.thumbnailUrl.isEmpty());
    }

    void aStepKeepsEveryField() {
        const WorkflowPictureApiDto dto = WorkflowPictureApiDto::fromJson(stepJson());
        const WorkflowPictureEntity step = WorkflowPictureMapper::mapApiToEntity(dto);
        QCOMPARE(step.name, QStringLiteral("a.jpg"));
        QCOMPARE(step.username, QStringLiteral("ivo"));
        QCOMPARE(step.type, WorkflowType::uncompleted);
        QCOMPARE(step.description, std::optional<QString>(QStringLiteral("Loosen the four bolts")));
        QCOMPARE(step.createdAt, utc(5, 10, 0));
        QCOMPARE(step.imageUrl, QStringLiteral("http://s/w/1/a.jpg"));
        QCOMPARE(step.isTrashed, std::optional<bool>(false));
        QCOMPARE(step.title, std::optional<QString>(QStringLiteral("Step 1")));
        QCOMPARE(WorkflowPictureApiDto::fromJson(dto.toJson()), dto);
    }

    void optionalStepFieldsMayBeAbsentOrNull_data() {
        QTest::addColumn<bool>("asNull");
        QTest::newRow("absent") << false;
        QTest::newRow("null") << true;
    }
    void optionalStepFieldsMayBeAbsentOrNull() {
        QFETCH(bool, asNull);
        Json json = stepJson();
        for (const char* key : {"description", "title", "is_trashed"})
            json = asNull ? withMember(json, key, nullptr) : without(json, key);
        const WorkflowPictureApiDto dto = WorkflowPictureApiDto::fromJson(json);
        const WorkflowPictureEntity step = WorkflowPictureMapper::mapApiToEntity(dto);
        QCOMPARE(step.description, std::nullopt);
        QCOMPARE(step.title, std::nullopt);
        QCOMPARE(step.isTrashed, std::nullopt);
        // Unset and empty are different things.
        QVERIFY(step.description != std::optional<QString>(QString()));
        // Written back as explicit nulls, which read back the same.
        const Json written = dto.toJson();
        QVERIFY(written["description"].is_null() && written["title"].is_null() && written["is_trashed"].is_null());
        QCOMPARE(WorkflowPictureApiDto::fromJson(written), dto);
    }

    void decodingNeedsItsShape_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("isStep");
        const auto workflow = [](const char* name, const Json& json) {
            QTest::newRow(name) << QByteArray::fromStdString(json.dump()) << false;
        };
        const auto step = [](const char* name, const Json& json) {
            QTest::newRow(name) << QByteArray::fromStdString(json.dump()) << true;
        };
        for (const char* key : {"id", "name", "type", "created_at", "updated_at", "images"})
            workflow(qPrintable(QStringLiteral("workflow without %1").arg(key)), without(workflowJson(), key));
        workflow("workflow with a null name", withMember(workflowJson(), "name", nullptr));
        workflow("workflow with a numeric id", withMember(workflowJson(), "id", 7));
        workflow("workflow with images as a text", withMember(workflowJson(), "images", "http://s/w/1/a.jpg"));
        workflow("workflow with a numeric image", withMember(workflowJson(), "images", {1}));
        workflow("workflow with a broken date", withMember(workflowJson(), "updated_at", "yesterday"));
        workflow("workflow not an object", Json::array({workflowJson()}));
        for (const char* key : {"imageUrl", "name", "username", "type", "created_at"})
            step(qPrintable(QStringLiteral("step without %1").arg(key)), without(stepJson(), key));
        step("step with a null username", withMember(stepJson(), "username", nullptr));
        step("step with snake-case image_url only",
             withMember(without(stepJson(), "imageUrl"), "image_url", "http://s/w/1/a.jpg"));
        step("step with a numeric title", withMember(stepJson(), "title", 3));
        step("step with is_trashed as text", withMember(stepJson(), "is_trashed", "false"));
        step("step with a broken date", withMember(stepJson(), "created_at", "05.03.2024"));
    }
    void decodingNeedsItsShape() {
        QFETCH(QByteArray, json);
        QFETCH(bool, isStep);
        const Json parsed = Json::parse(json.toStdString());
        if (isStep)
            QVERIFY_THROWS_EXCEPTION(DecodeError, WorkflowPictureApiDto::fromJson(parsed));
        else
            QVERIFY_THROWS_EXCEPTION(DecodeError, WorkflowApiDto::fromJson(parsed));
    }

    void equalityAndHashCoverEveryField_data() {
        QTest::addColumn<int>("field");
        for (int field = 0; field < 7; ++field)
            QTest::addRow("workflow field %d", field) << field;
    }
    void equalityAndHashCoverEveryField() {
        QFETCH(int, field);
        const WorkflowEntity base = WorkflowMapper::mapApiToEntity(WorkflowApiDto::fromJson(workflowJson()));
        WorkflowEntity changed = base;
        switch (field) {
        case 0: changed.id += 'x'; break;
        case 1: changed.name += 'x'; break;
        case 2: changed.type = WorkflowType::uncompleted; break;
        case 3: changed.createdAt = changed.createdAt.addSecs(1); break;
        case 4: changed.updatedAt = changed.updatedAt.addMSecs(1); break;
        case 5: changed.thumbnailUrl += 'x'; break;
        case 6: changed.thumbnailUrl.clear(); break;
        }
        QVERIFY(changed != base);
        QVERIFY(qHash(changed) != qHash(base));
        WorkflowEntity copy = changed;
        QCOMPARE(copy, changed);
        QCOMPARE(qHash(copy, 7), qHash(changed, 7));
    }

    void stepEqualityAndHashCoverEveryField_data() {
        QTest::addColumn<int>("field");
        for (int field = 0; field < 9; ++field)
            QTest::addRow("step field %d", field) << field;
    }
    void stepEqualityAndHashCoverEveryField() {
        QFETCH(int, field);
        const WorkflowPictureEntity base =
            WorkflowPictureMapper::mapApiToEntity(WorkflowPictureApiDto::fromJson(stepJson()));
        WorkflowPictureEntity changed = base;
        switch (field) {
        case 0: changed.name += 'x'; break;
        case 1: changed.username += 'x'; break;
        case 2: changed.type = WorkflowType::completed; break;
        case 3: changed.description = std::nullopt; break;
        case 4: changed.createdAt = changed.createdAt.addSecs(1); break;
        case 5: changed.imageUrl.clear(); break;
        case 6: changed.isTrashed = std::nullopt; break; // unset differs from false
        case 7: changed.title = QString(); break;         // empty differs from a title
        case 8: changed.description = QString(); break;   // empty differs from unset and from a text
        }
        QVERIFY(changed != base);
        QVERIFY(qHash(changed) != qHash(base));
        QCOMPARE(qHash(WorkflowPictureEntity(changed)), qHash(changed));
    }

    void textFormsNameEveryFieldInOrder() {
        const WorkflowEntity workflow{QStringLiteral("w1"), QStringLiteral("ARBEITSABLAUFA"), WorkflowType::completed,
                                      utc(1, 8, 0), utc(5, 10, 30), QStringLiteral("u1")};
        QCOMPARE(workflow.toString(),
                 QStringLiteral("WorkflowEntity(id: w1, name: ARBEITSABLAUFA, type: completed, createdAt: "
                                "2024-03-01T08:00:00.000Z, updatedAt: 2024-03-05T10:30:00.000Z, thumbnailUrl: u1)"));

        WorkflowPictureEntity step;
        step.name = QStringLiteral("a.jpg");
        step.username = QStringLiteral("ivo");
        step.createdAt = utc(5, 10, 0);
        step.isTrashed = true;
        QCOMPARE(step.toString(),
                 QStringLiteral("WorkflowPictureEntity(name: a.jpg, username: ivo, type: uncompleted, description: "
                                "null, createdAt: 2024-03-05T10:00:00.000Z, imageUrl: , isTrashed: true, title: null)"));

        const WorkflowPictureApiDto dto = WorkflowPictureApiDto::fromJson(without(stepJson(), "title"));
        QVERIFY(dto.toString().startsWith(QStringLiteral("WorkflowPictureApiDto(imageUrl: http://s/w/1/a.jpg, name: "
                                                         "a.jpg, username: ivo, description: Loosen the four bolts, "
                                                         "type: uncompleted, createdAt: ")));
        QVERIFY(dto.toString().endsWith(QStringLiteral(", isTrashed: false, title: null)")));
        QVERIFY(WorkflowApiDto::fromJson(workflowJson()).toString().endsWith(
            QStringLiteral("images: [http://s/w/1/c.jpg, http://s/w/1/a.jpg, http://s/w/1/b.jpg])")));
    }
};

QTEST_GUILESS_MAIN(TestWorkflowRecords)
#include "tst_workflow_records.moc"
