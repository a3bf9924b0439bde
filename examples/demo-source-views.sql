-- Three tables of the same shape for the session that loads similar tables into one: the orders of
-- each year.
drop view if exists orders_2022;
create view orders_2022 as select * from orders where ordered_at < '2023-01-01';
drop view if exists orders_2023;
create view orders_2023 as select * from orders where ordered_at >= '2023-01-01' and ordered_at < '2024-01-01';
drop view if exists orders_2024;
create view orders_2024 as select * from orders where ordered_at >= '2024-01-01';
